/*
 * Builds one row of the preset sheet: a plain-text name over a grey subtitle from presetSubtitle,
 * then a red delete button and an arrow button at the right end. Clicks on the two buttons are
 * forwarded as the row's own deleteRequested and loadRequested signals. A left click on the row
 * itself also emits loadRequested, but only when press and release both happen on the row.
 */
#include "ui/sprite_sheet_tester/preset_sheet_row.h"

#include "model/preset_list.h"
#include "ui/common/material_icon.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace tavrel {

namespace {

const QColor kDeleteRed = QColor::fromRgba(0xFFF44336);

// Both row buttons share this look: a 22-pixel icon tinted in the given color, flat until hovered
// (auto-raise), with a tooltip and a hand cursor.
QToolButton* iconButton(const QString& icon, const QColor& color, const QString& tip,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(materialIcon(icon, color, 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PresetSheetRow::PresetSheetRow(const SpriteSheetPreset& preset, QWidget* parent)
    : QFrame(parent), m_preset(preset) {
    setObjectName(QStringLiteral("presetRow"));
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    m_title = new QLabel(preset.name, this);
    m_title->setObjectName(QStringLiteral("presetTitle"));
    // Plain text, so a preset name containing markup characters is shown exactly as it was typed.
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle = new QLabel(presetSubtitle(preset), this);
    m_subtitle->setObjectName(QStringLiteral("presetSubtitle"));
    m_subtitle->setStyleSheet(QStringLiteral("color: #757575;"));
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    row->addLayout(text, 1);

    m_delete = iconButton(QStringLiteral("delete"), kDeleteRed, QStringLiteral("Delete"), this);
    m_delete->setObjectName(QStringLiteral("presetDeleteButton"));
    row->addWidget(m_delete);
    // The arrow's tint is read from the palette once, here, so it matches the text color in effect
    // when the row is built.
    m_arrow = iconButton(QStringLiteral("arrow_forward"), palette().color(QPalette::WindowText),
                         QStringLiteral("Load"), this);
    m_arrow->setObjectName(QStringLiteral("presetLoadButton"));
    row->addWidget(m_arrow);

    connect(m_delete, &QToolButton::clicked, this, &PresetSheetRow::deleteRequested);
    connect(m_arrow, &QToolButton::clicked, this, &PresetSheetRow::loadRequested);
}

void PresetSheetRow::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms the click; a press with any other button clears a pending one.
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void PresetSheetRow::mouseReleaseEvent(QMouseEvent* event) {
    // The release counts only if the left button was pressed and released on the row, with the
    // release still inside its rect, so dragging off the row before letting go loads nothing.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QFrame::mouseReleaseEvent(event);
    // Emitted last, after the press state is reset and the base handler has run.
    if (click) {
        emit loadRequested();
    }
}

} // namespace tavrel
