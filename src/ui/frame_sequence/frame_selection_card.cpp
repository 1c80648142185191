/*
 * Builds the card that shows the selection count, the "Clear" and "Create Sequence" buttons, the
 * strip of cell tiles (or a warning when there are no cells) and one tag per created sequence.
 * Each user action is passed to the shared FrameSequenceScreenState, and the card does not change
 * its own widgets in answer; refresh reads the state again and sets visibility, texts and tags.
 * Tags are rebuilt only when the sequences or the active id differ from what they were last built
 * from. The three dialogs are held through QPointer, so each show method closes an earlier dialog
 * of the same kind before opening a new one.
 */
#include "ui/frame_sequence/frame_selection_card.h"

#include "ui/common/flow_layout.h"
#include "ui/common/material_icon.h"
#include "ui/frame_sequence/create_sequence_dialog.h"
#include "ui/frame_sequence/delete_sequence_dialog.h"
#include "ui/frame_sequence/frame_sequence_screen_state.h"
#include "ui/frame_sequence/frame_strip_view.h"
#include "ui/frame_sequence/rename_sequence_dialog.h"
#include "ui/frame_sequence/sequence_tag.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavrel {

FrameSelectionCard::FrameSelectionCard(FrameSequenceScreenState& state, QWidget* parent)
    : CardFrame(QStringLiteral("frameSelectionCard"), Look::Outlined, parent), m_state(state) {
    auto* column = addColumn(12);
    QHBoxLayout* header = addHeaderRow(column, QStringLiteral("Frame Selection & Sequences"),
                                       HeadingSize::points(18));
    m_countTag = new QLabel(this);
    m_countTag->setObjectName(QStringLiteral("selectedCountTag"));
    m_countTag->setStyleSheet(QStringLiteral(
        "QLabel { background: #BBDEFB; color: black; border-radius: 8px; padding: 4px 10px; }"));
    header->addWidget(m_countTag);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("clearSelectionButton"));
    connect(m_clear, &QPushButton::clicked, this, [this]() { m_state.clearSelection(); });
    header->addWidget(m_clear);
    m_create = new QPushButton(materialIcon(QStringLiteral("add"), QColor(0xFF2196F3), 18),
                               QStringLiteral("Create Sequence"), this);
    m_create->setObjectName(QStringLiteral("createSequenceButton"));
    connect(m_create, &QPushButton::clicked, this, &FrameSelectionCard::showCreateSequenceDialog);
    header->addWidget(m_create);

    m_strip = new FrameStripView(this);
    // The strip gets a pointer to the state's own selection set rather than a copy, so it always
    // draws the state's current selection.
    m_strip->setSelection(&m_state.selectedFrames());
    // These handlers only change the state; the widgets follow when refresh runs after the state
    // emits changed.
    connect(m_strip, &FrameStripView::tileTapped, this,
            [this](std::int64_t index, bool extend) { m_state.tapTile(index, extend); });
    connect(
        m_strip, &FrameStripView::selectionExtended, this,
        [this](std::int64_t index, std::int64_t from) { m_state.extendSelection(index, from); });
    connect(m_strip, &FrameStripView::selectAllRequested, this, [this]() { m_state.selectAll(); });
    column->addWidget(m_strip);

    m_warning = new QFrame(this);
    m_warning->setObjectName(QStringLiteral("noFramesWarning"));
    m_warning->setStyleSheet(
        QStringLiteral("#noFramesWarning { background: #FFF3E0; border-radius: 4px; }"
                       "#noFramesWarning QLabel { color: #E65100; }"));
    auto* warningRow = new QHBoxLayout(m_warning);
    warningRow->setContentsMargins(12, 12, 12, 12);
    auto* warningIcon = new QLabel(m_warning);
    warningIcon->setPixmap(materialIconPixmap(QStringLiteral("warning"), QColor(0xFFF57C00), 24));
    warningRow->addWidget(warningIcon);
    auto* warningText = new QLabel(
        QStringLiteral("No frames available. Adjust parameters on the main screen to generate "
                       "frames (Frame 0-11)."),
        m_warning);
    warningText->setWordWrap(true);
    warningRow->addWidget(warningText, 1);
    column->addWidget(m_warning);

    auto* sequencesHeading = new QLabel(QStringLiteral("Created Sequences:"), this);
    QFont bold = sequencesHeading->font();
    bold.setBold(true);
    sequencesHeading->setFont(bold);
    m_sequencesHeading = sequencesHeading;
    column->addWidget(m_sequencesHeading);
    m_tagArea = new QWidget(this);
    m_tagArea->setObjectName(QStringLiteral("sequenceTags"));
    // rebuildTags reaches this layout through m_tagArea->layout(), so it has to be the tag area's
    // layout.
    new FlowLayout(m_tagArea, 8);
    column->addWidget(m_tagArea);
    // m_taggedSequences starts empty and m_taggedActiveId starts unset, so this first refresh
    // builds tags only if the inputs already hold sequences or an active one.
    refresh();
}

CreateSequenceDialog* FrameSelectionCard::createDialog() const {
    // QPointer yields null once the dialog is gone, as happens after it closes with
    // WA_DeleteOnClose.
    return m_createDialog.data();
}

DeleteSequenceDialog* FrameSelectionCard::deleteDialog() const {
    return m_deleteDialog.data();
}

RenameSequenceDialog* FrameSelectionCard::renameDialog() const {
    return m_renameDialog.data();
}

void FrameSelectionCard::refresh() {
    const auto& in = m_state.inputs();
    // The count tag and "Clear" share one condition: with nothing selected, both are hidden.
    const bool anySelected = !m_state.selectedFrames().empty();
    m_countTag->setVisible(anySelected);
    m_countTag->setText(m_state.selectedCountText());
    m_clear->setVisible(anySelected);
    // Enabled only with at least two cells selected and a nonzero cell count.
    m_create->setEnabled(m_state.canCreateSequence());

    // With zero cells the warning takes the strip's place; setCells still runs, so the strip holds
    // the current image and cell list.
    const bool cells = m_state.frameCount() > 0;
    m_strip->setVisible(cells);
    m_warning->setVisible(!cells);
    m_strip->setCells(in.image, in.frames);
    // Repainted on every refresh, because a change to the selection set the strip points to does
    // not pass through setCells.
    m_strip->viewport()->update();

    m_sequencesHeading->setVisible(!in.sequences.empty());
    m_tagArea->setVisible(!in.sequences.empty());
    // Reduces the active sequence to its id for the comparison below.
    std::optional<QString> activeId;
    if (in.activeSequence) {
        activeId = in.activeSequence->id;
    }
    // Skips the rebuild when only the selection or the rate changed. For example, a tile tap emits
    // changed, but the sequences compare equal, so the tags stay. A rename changes the sequences,
    // so the tags are rebuilt.
    if (in.sequences != m_taggedSequences || activeId != m_taggedActiveId) {
        m_taggedSequences = in.sequences;
        m_taggedActiveId = activeId;
        rebuildTags();
    }
}

void FrameSelectionCard::rebuildTags() {
    // A tag may be the one whose tap led here, so the old ones go once the event is done.
    for (SequenceTag* tag : m_tags) {
        // Removing and hiding take the old tag out of the layout and out of view at once;
        // deleteLater defers its destruction until control is back in the event loop.
        m_tagArea->layout()->removeWidget(tag);
        tag->hide();
        tag->deleteLater();
    }
    m_tags.clear();
    for (const FrameSequence& sequence : m_taggedSequences) {
        // Each handler captures its sequence by value, so it acts on the sequence as it was when
        // the tags were built, even after m_taggedSequences is replaced.
        auto* tag = new SequenceTag(sequence, m_state.isActive(sequence), m_tagArea);
        connect(tag, &SequenceTag::tapped, this,
                [this, sequence]() { m_state.tapSequenceTag(sequence); });
        connect(tag, &SequenceTag::deleteRequested, this,
                [this, sequence]() { showDeleteSequenceDialog(sequence); });
        connect(tag, &SequenceTag::renameRequested, this,
                [this, sequence]() { showRenameSequenceDialog(sequence); });
        m_tagArea->layout()->addWidget(tag);
        m_tags.push_back(tag);
    }
    // Lets the column around the area lay itself out again for the new number of tags.
    m_tagArea->updateGeometry();
}

void FrameSelectionCard::showCreateSequenceDialog() {
    // Repeats the check behind the button's enabled state, since this method is public and can be
    // called directly.
    if (!m_state.canCreateSequence()) {
        return;
    }
    // Keeps at most one create dialog: the earlier one is closed, and WA_DeleteOnClose then
    // deletes it, before the pointer is replaced.
    if (m_createDialog) {
        m_createDialog->close();
    }
    // The dialog receives the selection text as it is now. Its callback returns createSequence's
    // result, which is false for a blank name.
    m_createDialog = new CreateSequenceDialog(
        m_state.selectedFramesText(),
        [this](const QString& name, const QString& description) {
            return m_state.createSequence(name, description);
        },
        this);
    m_createDialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modal and returns at once.
    m_createDialog->open();
}

void FrameSelectionCard::showDeleteSequenceDialog(const FrameSequence& sequence) {
    if (m_deleteDialog) {
        m_deleteDialog->close();
    }
    m_deleteDialog = new DeleteSequenceDialog(sequence.name, this);
    m_deleteDialog->setAttribute(Qt::WA_DeleteOnClose);
    // The id is copied out, so the accepted handler does not depend on the referenced sequence
    // still existing when the user confirms.
    const QString id = sequence.id;
    connect(m_deleteDialog, &QDialog::accepted, this, [this, id]() { m_state.deleteSequence(id); });
    m_deleteDialog->open();
}

void FrameSelectionCard::showRenameSequenceDialog(const FrameSequence& sequence) {
    if (m_renameDialog) {
        m_renameDialog->close();
    }
    // Copied for the same reason as in the delete dialog: the rename callback may run long after
    // the tag that asked for it is gone.
    const QString id = sequence.id;
    m_renameDialog = new RenameSequenceDialog(
        sequence.name, [this, id](const QString& name) { return m_state.renameSequence(id, name); },
        this);
    m_renameDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_renameDialog->open();
}

} // namespace tavrel
