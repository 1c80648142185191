#pragma once

#include "model/frame_sequence.h"

#include <QFrame>

class QToolButton;

namespace tavrel {

/// One sequence as a tag: a play sign and green tint while it is the active one, an
/// animation sign and grey tint otherwise, its name and a delete mark.
class SequenceTag : public QFrame {
    Q_OBJECT
public:
    SequenceTag(const FrameSequence& sequence, bool active, QWidget* parent = nullptr);

    const FrameSequence& sequence() const { return m_sequence; }
    bool active() const { return m_active; }
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void tapped();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FrameSequence m_sequence;
    bool m_active;
    QToolButton* m_delete = nullptr;
};

} // namespace tavrel
