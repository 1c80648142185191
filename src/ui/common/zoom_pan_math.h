#pragma once

#include <QPointF>
#include <QSizeF>

namespace tavrel {

inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = 20.0;
/// A wheel movement of this many logical pixels downwards shrinks the zoom by a factor e.
inline constexpr double kWheelPixelsPerE = 200.0;

/// How a viewport-sized area is shown: a point p of the area appears at offset + scale * p.
struct ZoomPan {
    double scale = 1.0;
    QPointF offset;

    bool operator==(const ZoomPan&) const = default;
};

/// e^(-downPixels / 200): scrolling down shrinks, scrolling up enlarges.
double wheelZoomFactor(double downPixels);

/// Multiplies the zoom by factor, clamped to 0.1..20, keeping the area's point under pointer
/// where it is, then keeps the area within its panning range.
ZoomPan zoomAround(const ZoomPan& current, const QPointF& pointer, double factor,
                   const QSizeF& viewport);

/// Moves the area by delta, within its panning range.
ZoomPan panBy(const ZoomPan& current, const QPointF& delta, const QSizeF& viewport);

/// The panning range is the area itself: zoomed in, the viewport stays inside the area;
/// zoomed out, the area stays inside the viewport.
ZoomPan clampToArea(const ZoomPan& view, const QSizeF& viewport);

} // namespace tavrel
