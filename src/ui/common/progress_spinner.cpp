/*
 * Draws a 270-degree arc whose start angle a 50 ms timer advances by 30 degrees per tick, one full
 * turn every 600 ms. The timer runs only between show and hide events.
 */
#include "ui/common/progress_spinner.h"

#include <QPainter>
#include <QTimer>

namespace tavrel {

ProgressSpinner::ProgressSpinner(const QColor& color, int size, QWidget* parent)
    : QWidget(parent), m_color(color) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer = new QTimer(this);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer->stop();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is a ninth of the width but at least 2: a size of 20 gives about 2.2, a size of 12
    // gives 2.
    const qreal pen = std::max<qreal>(2.0, width() / 9.0);
    p.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // Inset by the pen width so the thick, round-capped stroke stays inside the widget.
    const QRectF arc = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise.
    p.drawArc(arc, -m_angle * 16, 270 * 16);
}

} // namespace tavrel
