#pragma once

#include "model/frame_sequence.h"
#include "ui/common/card_frame.h"

#include <QPointer>

#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace tavrel {

class CreateSequenceDialog;
class DeleteSequenceDialog;
class RenameSequenceDialog;
class FrameSequenceScreenState;
class FrameStripView;
class SequenceTag;

/// The selection card: the heading with the selection count, "Clear" and "Create Sequence",
/// the strip of cell tiles (or the warning when there are no cells), and the sequences as
/// tags.
class FrameSelectionCard : public CardFrame {
    Q_OBJECT
public:
    explicit FrameSelectionCard(FrameSequenceScreenState& state, QWidget* parent = nullptr);

    /// Reads the screen state again.
    void refresh();

    QLabel* countTag() const { return m_countTag; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* createButton() const { return m_create; }
    FrameStripView* strip() const { return m_strip; }
    QFrame* warningCard() const { return m_warning; }
    QLabel* sequencesHeading() const { return m_sequencesHeading; }
    const std::vector<SequenceTag*>& tags() const { return m_tags; }
    /// The open dialogs, or null.
    CreateSequenceDialog* createDialog() const;
    DeleteSequenceDialog* deleteDialog() const;
    RenameSequenceDialog* renameDialog() const;

    /// "Create Sequence": the create dialog, with empty fields.
    void showCreateSequenceDialog();
    /// The delete mark of a tag: asks before the sequence goes.
    void showDeleteSequenceDialog(const FrameSequence& sequence);
    /// The rename mark or menu entry of a tag: the rename dialog with the present name.
    void showRenameSequenceDialog(const FrameSequence& sequence);

private:
    void rebuildTags();

    FrameSequenceScreenState& m_state;
    QLabel* m_countTag = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_create = nullptr;
    FrameStripView* m_strip = nullptr;
    QFrame* m_warning = nullptr;
    QLabel* m_sequencesHeading = nullptr;
    QWidget* m_tagArea = nullptr;
    std::vector<SequenceTag*> m_tags;
    std::vector<FrameSequence> m_taggedSequences;
    std::optional<QString> m_taggedActiveId;
    QPointer<CreateSequenceDialog> m_createDialog;
    QPointer<DeleteSequenceDialog> m_deleteDialog;
    QPointer<RenameSequenceDialog> m_renameDialog;
};

} // namespace tavrel
