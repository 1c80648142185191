#include "imaging/frame_extractor.h"

#include "core/rounding.h"
#include "imaging/image_decoder.h"

#include <cmath>
#include <vector>

namespace tavrel {

QImage extractFrameImage(const QImage& sheet, const FrameRect& cell) {
    const std::int64_t w = truncToInt(cell.width());
    const std::int64_t h = truncToInt(cell.height());
    if (w < 1 || h < 1 || w > 0x7fffffff || h > 0x7fffffff || w * h * 4 > kMaxDecodedBytes) {
        return {};
    }
    QImage out(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
    if (out.isNull()) {
        return {};
    }
    out.fill(0u);
    const QImage src = sheet.format() == QImage::Format_ARGB32
                           ? sheet
                           : sheet.convertToFormat(QImage::Format_ARGB32);
    if (src.isNull()) {
        return out;
    }
    const int srcW = src.width();
    const int srcH = src.height();
    // Source column of every destination column, or -1 outside the sheet.
    std::vector<int> xs(static_cast<size_t>(w));
    for (int x = 0; x < out.width(); ++x) {
        const double sx = std::floor(cell.left + x + 0.5);
        xs[static_cast<size_t>(x)] = (sx >= 0 && sx < srcW) ? static_cast<int>(sx) : -1;
    }
    for (int y = 0; y < out.height(); ++y) {
        const double sy = std::floor(cell.top + y + 0.5);
        if (sy < 0 || sy >= srcH) {
            continue;
        }
        const auto* in = reinterpret_cast<const quint32*>(src.constScanLine(static_cast<int>(sy)));
        auto* dst = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int sx = xs[static_cast<size_t>(x)];
            if (sx >= 0) {
                dst[x] = in[sx];
            }
        }
    }
    return out;
}

} // namespace tavrel
