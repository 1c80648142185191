#pragma once

#include "base/result.h"

#include <QImage>

namespace tavrel {

/// Nearest-neighbour resize: target pixel (x, y) takes source pixel
/// (trunc((srcW / newW) * x), trunc((srcH / newH) * y)), computed in doubles.
/// The result is non-premultiplied 32-bit; the same size gives an exact copy.
QImage resizeNearest(const QImage& source, int newWidth, int newHeight);

/// The shown image for a scale factor: the same image at exactly 1.0, otherwise resized to
/// the sides times the factor, rounded half away from zero. Fails when a side would be empty
/// or the result would not fit in memory.
Result<QImage> scaleImage(const QImage& image, double factor);

} // namespace tavrel
