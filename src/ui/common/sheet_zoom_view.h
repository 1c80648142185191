#pragma once

#include "model/frame_rect.h"
#include "ui/common/sprite_sheet_canvas.h"
#include "ui/common/zoom_pan_math.h"

#include <QPointF>
#include <QWidget>

namespace tavrel {

/// A zoomable, pannable area as large as the widget with the sheet's canvas centred in it.
/// The wheel zooms around the pointer, dragging pans, a pinch zooms where the platform
/// reports one.
class SheetZoomView : public QWidget {
    Q_OBJECT
public:
    SheetZoomView(const QImage& image, const FrameList& frames, QWidget* parent = nullptr);

    const ZoomPan& zoomPan() const { return m_view; }
    /// Where the canvas's top-left corner lies in the unzoomed area.
    QPointF canvasOrigin() const;
    /// The canvas's size before zooming.
    QSizeF canvasSize() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void zoomAt(const QPointF& pointer, double factor);

    SpriteSheetCanvas m_canvas;
    ZoomPan m_view;
    QPointF m_dragFrom;
    bool m_dragging = false;
    double m_lastPinchScale = 1.0;
};

} // namespace tavrel
