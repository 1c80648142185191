#pragma once

#include "model/frame_sequence.h"

#include <QFrame>

class QToolButton;

namespace tavrel {

/// One sequence as a tag: a play sign and green tint while it is the active one, an
/// animation sign and grey tint otherwise, its name, a rename mark and a delete mark. Its
/// context menu offers "Rename…" and "Delete…" too.
class SequenceTag : public QFrame {
    Q_OBJECT
public:
    SequenceTag(const FrameSequence& sequence, bool active, QWidget* parent = nullptr);

    const FrameSequence& sequence() const { return m_sequence; }
    bool active() const { return m_active; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* renameButton() const { return m_rename; }

signals:
    void tapped();
    void deleteRequested();
    void renameRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    FrameSequence m_sequence;
    bool m_active;
    QToolButton* m_delete = nullptr;
    QToolButton* m_rename = nullptr;
};

} // namespace tavrel
