#include "model/batch_options.h"

#include "base/rounding.h"

#include <algorithm>

namespace tavrel {

namespace {
// Sides are held as 64-bit values while they are worked out; a picture is at most
// 2^31 - 1 pixels per side, so clamping there keeps QSize valid and lets the size guard
// of the resize refuse what does not fit.
int clampSide(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 1, 0x7fffffff));
}
} // namespace

QSize batchOutputSize(int w, int h, const BatchOptions& options) {
    const double dw = w;
    const double dh = h;
    std::int64_t outW = 0;
    std::int64_t outH = 0;
    if (options.targetWidth && options.targetHeight) {
        outW = *options.targetWidth;
        outH = *options.targetHeight;
    } else if (options.targetWidth) {
        outW = *options.targetWidth;
        outH = roundHalfAway(*options.targetWidth * (dh / dw));
    } else if (options.targetHeight) {
        outW = roundHalfAway(*options.targetHeight * (dw / dh));
        outH = *options.targetHeight;
    } else {
        outW = roundHalfAway(dw * options.scalePercentage / 100.0);
        outH = roundHalfAway(dh * options.scalePercentage / 100.0);
    }
    if (outH < 1) {
        outH = roundHalfAway(static_cast<double>(outW) * (dh / dw));
    }
    if (outW < 1) {
        outW = roundHalfAway(static_cast<double>(outH) * (dw / dh));
    }
    return {clampSide(outW), clampSide(outH)};
}

} // namespace tavrel
