/*
 * Shows one sequence as a tinted tag with an icon, its name, and rename and delete buttons, and
 * turns clicks into signals. The style, icon and tint are fixed in the constructor from the active
 * flag. A left release on the tag emits tapped. The two buttons and the context menu both emit
 * renameRequested and deleteRequested, so the owner handles either path the same way.
 */
#include "ui/frame_sequence/sequence_tag.h"

#include "ui/common/material_icon.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace tavrel {

SequenceTag::SequenceTag(const FrameSequence& sequence, bool active, QWidget* parent)
    : QFrame(parent), m_sequence(sequence), m_active(active) {
    setObjectName(QStringLiteral("sequenceTag"));
    setCursor(Qt::PointingHandCursor);
    // The tints stay light in both themes, so the text on them is black.
    setStyleSheet(QStringLiteral("#sequenceTag { background: %1; border-radius: 8px; }"
                                 "#sequenceTag QLabel { color: black; }"
                                 "#sequenceTag QToolButton { border: none; }")
                      .arg(active ? QStringLiteral("#C8E6C9") : QStringLiteral("#EEEEEE")));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("sequenceTagIcon"));
    icon->setPixmap(materialIconPixmap(
        active ? QStringLiteral("play_arrow") : QStringLiteral("animation"), Qt::black, 16));
    row->addWidget(icon);
    auto* name = new QLabel(sequence.name, this);
    name->setObjectName(QStringLiteral("sequenceTagName"));
    // Plain text shows a name containing markup exactly as typed.
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name);
    m_rename = new QToolButton(this);
    m_rename->setObjectName(QStringLiteral("sequenceTagRename"));
    m_rename->setIcon(materialIcon(QStringLiteral("edit"), Qt::black, 14));
    m_rename->setIconSize(QSize(14, 14));
    m_rename->setToolTip(QStringLiteral("Rename"));
    m_rename->setAutoRaise(true);
    // A button click is forwarded as the tag's own signal.
    connect(m_rename, &QToolButton::clicked, this, &SequenceTag::renameRequested);
    row->addWidget(m_rename);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("sequenceTagDelete"));
    m_delete->setIcon(materialIcon(QStringLiteral("close"), Qt::black, 14));
    m_delete->setIconSize(QSize(14, 14));
    m_delete->setToolTip(QStringLiteral("Delete"));
    m_delete->setAutoRaise(true);
    connect(m_delete, &QToolButton::clicked, this, &SequenceTag::deleteRequested);
    row->addWidget(m_delete);
}

void SequenceTag::mouseReleaseEvent(QMouseEvent* event) {
    // Fires only when the release lands inside the tag, so a press dragged off and released
    // elsewhere sends nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void SequenceTag::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("sequenceTagMenu"));
    // Signals are sent after the menu has closed: either may lead to the tags being made anew.
    QAction* rename = menu.addAction(QStringLiteral("Rename\u2026"));
    QAction* remove = menu.addAction(QStringLiteral("Delete\u2026"));
    // exec blocks until the menu closes. It gives null when the menu is dismissed, and then
    // neither signal is sent.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == rename) {
        emit renameRequested();
    } else if (chosen == remove) {
        emit deleteRequested();
    }
}

} // namespace tavrel
