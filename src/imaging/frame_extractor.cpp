/*
 * Cuts cells out of a sheet by nearest-pixel sampling. hasPixels and fitsInMemory are the shared
 * tests of a cell's truncated size. cellMakesPicture and extractFrameImage use them to refuse a
 * cell, and cellsWithoutPictures adds the sheet bounds to explain why a whole list gives no
 * picture. extractFrameImage maps every destination column and row to a sheet one by flooring the
 * cell edge plus the pixel centre, and copies whole rows when the columns form one consecutive run
 * inside the sheet.
 */
#include "imaging/frame_extractor.h"

#include "base/rounding.h"
#include "imaging/image_decoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrel {

namespace {
bool hasPixels(std::int64_t w, std::int64_t h) {
    return w >= 1 && h >= 1;
}
bool fitsInMemory(std::int64_t w, std::int64_t h) {
    return w <= 0x7fffffff && h <= 0x7fffffff && w * h * 4 <= kMaxDecodedBytes;
}
} // namespace

std::optional<QString> cellsWithoutPictures(const std::vector<FrameRect>& cells,
                                            const QSize& sheet) {
    if (cells.empty()) {
        return QStringLiteral("No frames to export");
    }
    for (const FrameRect& cell : cells) {
        const std::int64_t w = truncToInt(cell.width());
        const std::int64_t h = truncToInt(cell.height());
        // The test in doubles also refuses edges that are not finite numbers.
        if (hasPixels(w, h) && fitsInMemory(w, h) && cell.left < sheet.width() &&
            cell.left + static_cast<double>(w) > 0 && cell.top < sheet.height() &&
            cell.top + static_cast<double>(h) > 0) {
            return std::nullopt;
        }
    }
    // When no cell works, the reason is judged from the first cell only: no pixels, then too
    // large, else outside the sheet. A first cell of 0 x 5 reports "hold no pixels" even if later
    // cells are only outside.
    const std::int64_t w = truncToInt(cells.front().width());
    const std::int64_t h = truncToInt(cells.front().height());
    if (!hasPixels(w, h)) {
        return QStringLiteral("No frames to export: cells of %1 x %2 pixels hold no pixels")
            .arg(w)
            .arg(h);
    }
    if (!fitsInMemory(w, h)) {
        return QStringLiteral("No frames to export: cells of %1 x %2 pixels are too large")
            .arg(w)
            .arg(h);
    }
    return QStringLiteral("No frames to export: every cell lies outside the %1 x %2 sheet")
        .arg(sheet.width())
        .arg(sheet.height());
}

bool cellMakesPicture(const FrameRect& cell) {
    const std::int64_t w = truncToInt(cell.width());
    const std::int64_t h = truncToInt(cell.height());
    return hasPixels(w, h) && fitsInMemory(w, h);
}

QImage extractFrameImage(const QImage& sheet, const FrameRect& cell) {
    const std::int64_t w = truncToInt(cell.width());
    const std::int64_t h = truncToInt(cell.height());
    if (!hasPixels(w, h) || !fitsInMemory(w, h)) {
        return {};
    }
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    QImage out(width, height, QImage::Format_ARGB32);
    if (out.isNull()) {
        return {};
    }
    // The sheet is brought to ARGB32 so pixels can be copied as quint32. If the conversion fails,
    // the result is a fully transparent frame of the cell's size.
    const QImage src = sheet.format() == QImage::Format_ARGB32
                           ? sheet
                           : sheet.convertToFormat(QImage::Format_ARGB32);
    if (src.isNull()) {
        out.fill(0u);
        return out;
    }
    const int srcW = src.width();
    const int srcH = src.height();
    // Source column of every destination column, or -1 outside the sheet; whether they are
    // one run of consecutive columns, copied a row at a time.
    std::vector<int> xs(static_cast<size_t>(w));
    bool wholeRows = true;
    for (int x = 0; x < width; ++x) {
        // Example: left 10.6 maps column 0 to floor(11.1) = 11. left -0.7 gives floor(-0.2) = -1,
        // so the column is outside the sheet and is marked -1.
        const double sx = std::floor(cell.left + x + 0.5);
        const int column = (sx >= 0 && sx < srcW) ? static_cast<int>(sx) : -1;
        xs[static_cast<size_t>(x)] = column;
        // wholeRows stays true only while every column is inside the sheet and equals the first
        // column plus x.
        wholeRows = wholeRows && column >= 0 && column == xs.front() + x;
    }
    // The transparent fill is skipped only when every row and column lies inside, since then every
    // pixel gets written.
    bool inside = wholeRows;
    for (int y = 0; y < height && inside; ++y) {
        const double sy = std::floor(cell.top + y + 0.5);
        inside = sy >= 0 && sy < srcH;
    }
    if (!inside) {
        out.fill(0u);
    }
    for (int y = 0; y < height; ++y) {
        const double sy = std::floor(cell.top + y + 0.5);
        // Rows outside the sheet are skipped and keep the transparent fill.
        if (sy < 0 || sy >= srcH) {
            continue;
        }
        const auto* in = reinterpret_cast<const quint32*>(src.constScanLine(static_cast<int>(sy)));
        auto* dst = reinterpret_cast<quint32*>(out.scanLine(y));
        if (wholeRows) {
            std::copy_n(in + xs.front(), width, dst);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int sx = xs[static_cast<size_t>(x)];
            if (sx >= 0) {
                dst[x] = in[sx];
            }
        }
    }
    return out;
}

} // namespace tavrel
