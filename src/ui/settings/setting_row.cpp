/*
 * Lays out one settings row, with the control on either side of a column holding a title and an
 * optional subtitle, and turns a left-button press and release on the row into a click on that
 * control. The press handler records a left press in m_pressed. The release handler reads the flag
 * and clears it, so each completed press clicks the control at most once.
 */
#include "ui/settings/setting_row.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tavrel {

SettingRow::SettingRow(QAbstractButton* control, Place place, const QString& title,
                       const QString& subtitle, QWidget* parent)
    : QWidget(parent), m_control(control) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("settingRowTitle"));
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new QLabel(subtitle, this);
        m_subtitle->setObjectName(QStringLiteral("settingRowSubtitle"));
        m_subtitle->setWordWrap(true);
        texts->addWidget(m_subtitle);
    }

    // Reparenting to the row makes the row own the control, whichever side it is placed on.
    control->setParent(this);
    if (place == Place::Leading) {
        row->addWidget(control, 0, Qt::AlignVCenter);
        row->addLayout(texts, 1);
    } else {
        row->addLayout(texts, 1);
        row->addWidget(control, 0, Qt::AlignVCenter);
    }
}

void SettingRow::mousePressEvent(QMouseEvent* event) {
    // Accepted, so that the release comes here as well.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SettingRow::mouseReleaseEvent(QMouseEvent* event) {
    const bool pressed = m_pressed;
    m_pressed = false;
    // The flag is cleared first, so a later stray release cannot click. A release outside the row,
    // or one with no left press before it, passes to QWidget and clicks nothing.
    if (pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        m_control->click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tavrel
