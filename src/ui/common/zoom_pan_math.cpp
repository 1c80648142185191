/*
 * Pure functions that compute the zoomable view's scale and offset: a wheel distance becomes a
 * multiplicative factor, zooms and pans return a new ZoomPan, and both results pass through
 * clampToArea so the area never leaves its panning range.
 */
#include "ui/common/zoom_pan_math.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {
// The allowed range lies between 0 and viewport - scaled, in either order; e.g. viewport 400 and
// scaled 800 give [-400, 0], while scaled 200 gives [0, 200].
double clampAxis(double offset, double scaledLength, double viewportLength) {
    const double low = std::min(0.0, viewportLength - scaledLength);
    const double high = std::max(0.0, viewportLength - scaledLength);
    return std::clamp(offset, low, high);
}
} // namespace

double wheelZoomFactor(double downPixels) {
    // E.g. 200 pixels down gives e^-1, about 0.37, and 200 pixels up gives e, about 2.72.
    return std::exp(-downPixels / kWheelPixelsPerE);
}

ZoomPan clampToArea(const ZoomPan& view, const QSizeF& viewport) {
    ZoomPan result = view;
    result.offset.setX(clampAxis(view.offset.x(), view.scale * viewport.width(), viewport.width()));
    result.offset.setY(
        clampAxis(view.offset.y(), view.scale * viewport.height(), viewport.height()));
    return result;
}

ZoomPan zoomAround(const ZoomPan& current, const QPointF& pointer, double factor,
                   const QSizeF& viewport) {
    // A NaN, infinite, zero or negative factor leaves the view as it is.
    if (!std::isfinite(factor) || factor <= 0) {
        return current;
    }
    const double scale = std::clamp(current.scale * factor, kMinZoom, kMaxZoom);
    // The area point under the pointer stays under it.
    const QPointF areaPoint = (pointer - current.offset) / current.scale;
    return clampToArea({scale, pointer - areaPoint * scale}, viewport);
}

ZoomPan panBy(const ZoomPan& current, const QPointF& delta, const QSizeF& viewport) {
    return clampToArea({current.scale, current.offset + delta}, viewport);
}

} // namespace tavrel
