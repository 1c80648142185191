#pragma once

#include <QSize>

#include <optional>

namespace tavrel {

/// How a batch run sizes its pictures: a percentage, or explicit sides that override it.
struct BatchOptions {
    double scalePercentage = 100.0;  ///< 10 to 500
    std::optional<int> targetWidth;  ///< 1 to 10000
    std::optional<int> targetHeight; ///< 1 to 10000
};

/// Output size for a picture of w x h (both at least 1), halves rounded away from zero:
/// the targets when given (the missing one follows the picture's aspect ratio), otherwise the
/// sides times the percentage. A side that would come out below 1 pixel is first derived from
/// the other side through the aspect ratio and never ends below 1.
QSize batchOutputSize(int w, int h, const BatchOptions& options);

} // namespace tavrel
