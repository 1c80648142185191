/*
 * Shows the sheet's canvas centred in the widget under a ZoomPan transform of offset and scale.
 * Painting applies the offset, then the scale, then the centring origin. The wheel, a pinch
 * gesture and a native zoom gesture all go through `zoomAt`, and a left drag goes through `panBy`.
 * Each of these repaints only when the new view differs from the current one. A resize passes the
 * view through `clampToArea` for the new size.
 */
#include "ui/common/sheet_zoom_view.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

namespace tavrel {

namespace {
// Logical pixels one wheel notch moves when the device reports no pixel distance.
double pixelsPerNotch() {
    // With the common setting of 3 wheel lines, one notch is 60 pixels.
    return 20.0 * QApplication::wheelScrollLines();
}
} // namespace

SheetZoomView::SheetZoomView(const QImage& image, const FrameList& frames, QWidget* parent)
    : QWidget(parent), m_canvas(image, frames) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setCursor(Qt::OpenHandCursor);
}

QSizeF SheetZoomView::canvasSize() const {
    // The width matters only when no image is loaded; then the canvas is as wide as the widget.
    return m_canvas.size(width());
}

QPointF SheetZoomView::canvasOrigin() const {
    const QSizeF canvas = canvasSize();
    // Either coordinate is negative when the canvas is larger than the widget in that direction.
    return QPointF((width() - canvas.width()) / 2, (height() - canvas.height()) / 2);
}

void SheetZoomView::zoomAt(const QPointF& pointer, double factor) {
    const ZoomPan next = zoomAround(m_view, pointer, factor, size());
    if (next != m_view) {
        m_view = next;
        update();
    }
}

void SheetZoomView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const QPointF origin = canvasOrigin();
    // Together these three steps map a canvas point p to offset + scale * (origin + p) on screen.
    painter.translate(m_view.offset);
    painter.scale(m_view.scale, m_view.scale);
    painter.translate(origin);
    // The exposed rectangle in canvas coordinates limits the cells visited.
    const QRectF exposed = painter.transform().inverted().mapRect(QRectF(event->rect()));
    m_canvas.paint(painter, width(), exposed);
}

void SheetZoomView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_view = clampToArea(m_view, size());
}

void SheetZoomView::wheelEvent(QWheelEvent* event) {
    double down = 0;
    if (!event->pixelDelta().isNull()) {
        // The sign is flipped so that turning the wheel away gives a negative `down`. One 120-unit
        // notch without a pixel delta gives -60 at 60 pixels per notch.
        down = -event->pixelDelta().y();
    } else {
        down = -event->angleDelta().y() / 120.0 * pixelsPerNotch();
    }
    zoomAt(event->position(), wheelZoomFactor(down));
    event->accept();
}

void SheetZoomView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void SheetZoomView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        return;
    }
    // The pan uses the movement since the last event, and the anchor moves with it, so each event
    // pans by its own step.
    const ZoomPan next = panBy(m_view, event->position() - m_dragFrom, size());
    m_dragFrom = event->position();
    if (next != m_view) {
        m_view = next;
        update();
    }
    event->accept();
}

void SheetZoomView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }
    event->accept();
}

bool SheetZoomView::event(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        // `gesture()` yields null when the event carries no pinch, and such events fall through to
        // the native check.
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted) {
                m_lastPinchScale = 1.0;
            }
            // The total factor is cumulative since the pinch began, so dividing by the previous
            // total gives this step. Totals of 1.2 then 1.5 zoom by 1.2, then by 1.25.
            const double total = pinch->totalScaleFactor();
            if (m_lastPinchScale > 0 && total > 0) {
                // `centerPoint` is in global screen coordinates, so it is mapped into the widget
                // first.
                zoomAt(mapFromGlobal(pinch->centerPoint()), total / m_lastPinchScale);
            }
            m_lastPinchScale = total;
            gestures->accept(pinch);
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto* native = static_cast<QNativeGestureEvent*>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The native value is a change around zero, so 1 + value is used as the zoom factor.
            zoomAt(native->position(), 1.0 + native->value());
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace tavrel
