/*
 * Resizes pictures by picking the nearest source pixel, one 32-bit scan line at a time; scaleImage
 * checks the target size against the decoding limit before calling resizeNearest, and turns a null
 * result into a failure.
 */
#include "imaging/image_scaler.h"

#include "base/rounding.h"
#include "imaging/image_decoder.h"

#include <cmath>
#include <new>
#include <vector>

namespace tavrel {

QImage resizeNearest(const QImage& source, int newWidth, int newHeight) {
    const QImage src = source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    QImage out(newWidth, newHeight, QImage::Format_ARGB32);
    if (out.isNull() || src.isNull()) {
        return {};
    }
    const int srcW = src.width();
    const int srcH = src.height();
    // Source pixels per target pixel: 10 columns scaled to 4 gives 2.5, so columns 0, 2, 5 and 7
    // are taken.
    const double fx = double(srcW) / double(newWidth);
    const double fy = double(srcH) / double(newHeight);
    std::vector<int> xs(static_cast<size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x) {
        // The source columns are worked out once for all rows; the min keeps a rounding error from
        // reading past the last column.
        xs[size_t(x)] = std::min(srcW - 1, int(std::trunc(fx * x)));
    }
    for (int y = 0; y < newHeight; ++y) {
        const int sy = std::min(srcH - 1, int(std::trunc(fy * y)));
        const auto* in = reinterpret_cast<const quint32*>(src.constScanLine(sy));
        auto* dst = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < newWidth; ++x) {
            dst[x] = in[xs[size_t(x)]];
        }
    }
    return out;
}

Result<QImage> scaleImage(const QImage& image, double factor) {
    if (factor == 1.0) {
        return image;
    }
    if (image.isNull()) {
        return Result<QImage>::failure(QStringLiteral("No image to scale"));
    }
    // Width 3 at factor 0.5 gives 1.5, which rounds to 2.
    const std::int64_t w = roundHalfAway(double(image.width()) * factor);
    const std::int64_t h = roundHalfAway(double(image.height()) * factor);
    if (w < 1 || h < 1) {
        return Result<QImage>::failure(
            QStringLiteral("Scaled size %1 x %2 has no pixels").arg(w).arg(h));
    }
    // Checked in 64 bits before the sides are narrowed to int for resizeNearest.
    if (w > 0x7fffffff || h > 0x7fffffff || w * h * 4 > kMaxDecodedBytes) {
        return Result<QImage>::failure(
            QStringLiteral("Scaled image too large: %1 x %2 pixels").arg(w).arg(h));
    }
    QImage out;
    // An allocation failure in the column table or the format conversion ends in the same memory
    // error as a null image.
    try {
        out = resizeNearest(image, int(w), int(h));
    } catch (const std::bad_alloc&) {
        out = QImage();
    }
    if (out.isNull()) {
        return Result<QImage>::failure(QStringLiteral("Not enough memory to scale the image"));
    }
    return out;
}

} // namespace tavrel
