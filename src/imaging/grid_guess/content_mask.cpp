#include "imaging/grid_guess/content_mask.h"

#include "imaging/vector_clones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace tavrel {

namespace {

/// Alpha above this is content on a transparent sheet.
constexpr int kAlphaContent = 8;
/// A pixel further than this from the background colour is content (JPEG noise stays below).
/// Colour differences count half: JPEG smears colour over two pixels, brightness it keeps sharp.
constexpr int kColourTolerance = 40;
/// A border with more than one pixel in this many close to, but not of, its colour is noisy.
constexpr int kNoisyBorder = 50;
/// Share of the border a background colour fills at least.
constexpr double kBackgroundShare = 0.25;
/// Fraction of pixels that must be transparent for alpha to be the background.
constexpr double kTransparentShare = 0.01;
/// Share of the border an opaque colour must fill exactly, on a sheet with transparent cells, to be
/// a colour key around them rather than the edge of the frames.
constexpr double kKeyedBorder = 0.9;
/// Share of a row or column that must be one content colour for it to be a drawn grid line...
constexpr double kLineShare = 0.75;
/// ...while the rows or columns beside it have less than this share of one colour.
constexpr double kLineNeighbour = 0.5;

TAVREL_VECTOR_CLONES bool alphaIsBackground(const QImage& img) {
    if (!img.hasAlphaChannel()) {
        return false;
    }
    const int w = img.width();
    const int h = img.height();
    const auto enough =
        static_cast<std::int64_t>(std::ceil(kTransparentShare * static_cast<double>(w) * h));
    std::int64_t transparent = 0;
    for (int y = 0; y < h && transparent < enough; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int row = 0;
        for (int x = 0; x < w; ++x) {
            row += int(qAlpha(line[x]) <= kAlphaContent);
        }
        transparent += row;
    }
    return transparent >= enough;
}

/// Calls visit(x, y) once for each pixel on the edge of the image, corners included.
template <typename Visit> void forEachBorderPixel(const QImage& img, Visit&& visit) {
    const int w = img.width();
    const int h = img.height();
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 1; y + 1 < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
}

/// The colour most of the border has: the fullest 16-level bucket, averaged.
QRgb borderColour(const QImage& img, double& share) {
    std::vector<int> counts(4096, 0);
    std::vector<std::array<std::int64_t, 3>> sums(4096, {0, 0, 0});
    const auto add = [&](int x, int y) {
        const QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
        const int key = ((qRed(p) >> 4) << 8) | ((qGreen(p) >> 4) << 4) | (qBlue(p) >> 4);
        ++counts[static_cast<std::size_t>(key)];
        auto& s = sums[static_cast<std::size_t>(key)];
        s[0] += qRed(p);
        s[1] += qGreen(p);
        s[2] += qBlue(p);
    };
    forEachBorderPixel(img, add);
    const auto best =
        static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const std::int64_t n = counts[best];
    share = static_cast<double>(n) / (2.0 * (img.width() + img.height()) - 4.0);
    return qRgb(static_cast<int>(sums[best][0] / n), static_cast<int>(sums[best][1] / n),
                static_cast<int>(sums[best][2] / n));
}

/// How many pixels of the border have each exact colour.
struct BorderColours {
    explicit BorderColours(const QImage& img) {
        forEachBorderPixel(img, [&](int x, int y) {
            ++pixels[reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]];
            ++total;
        });
    }
    using Entry = std::unordered_map<QRgb, int>::const_iterator;
    Entry commonest() const {
        return std::max_element(pixels.begin(), pixels.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    Entry end() const { return pixels.end(); }

    std::unordered_map<QRgb, int> pixels;
    int total = 0;
};

/// The one colour that fills most of the border exactly, as a sheet saved without loss has
/// its background; nothing when the border is noisy (JPEG) or of many colours.
std::optional<QRgb> exactBorderColour(const QImage& img) {
    const BorderColours counts(img);
    const auto best = counts.commonest();
    if (best == counts.end() || 2 * best->second < counts.total) {
        return std::nullopt;
    }
    // Lossy compression leaves colours close to the background beside it as well.
    const QRgb bg = best->first;
    int near = 0;
    for (const auto& [colour, count] : counts.pixels) {
        const int d =
            std::max({std::abs(qRed(colour) - qRed(bg)), std::abs(qGreen(colour) - qGreen(bg)),
                      std::abs(qBlue(colour) - qBlue(bg)), std::abs(qAlpha(colour) - qAlpha(bg))});
        near += d > 0 && d <= kColourTolerance ? count : 0;
    }
    if (near * kNoisyBorder > best->second) {
        return std::nullopt;
    }
    return bg;
}

/// On a sheet with transparent pixels, the one opaque colour that fills nearly all of the border
/// exactly: margins and gaps keyed in a flat colour around cells that may be transparent. Then
/// everything but that colour is part of a cell.
std::optional<QRgb> keyColour(const QImage& img) {
    const BorderColours counts(img);
    const auto best = counts.commonest();
    if (best == counts.end() || qAlpha(best->first) != 255 ||
        best->second < kKeyedBorder * counts.total) {
        return std::nullopt;
    }
    return best->first;
}

struct Yuv {
    int y, u, v;
};

Yuv toYuv(QRgb p) {
    const int r = qRed(p);
    const int g = qGreen(p);
    const int b = qBlue(p);
    return {(77 * r + 150 * g + 29 * b) >> 8, (-43 * r - 85 * g + 128 * b) >> 8,
            (128 * r - 107 * g - 21 * b) >> 8};
}

/// Lines drawn across the whole sheet, from the share of each line that has the colour of its
/// first pixel: most of it, while the lines beside a run of them are neither of one colour nor
/// mostly content (that would be the inside of a sprite, not a drawn line).
std::vector<std::uint8_t> drawnLines(const std::vector<double>& share,
                                     const std::vector<int>& counts, int length) {
    const int n = static_cast<int>(share.size());
    std::vector<std::uint8_t> lines(share.size(), 0);
    for (int i = 0; i < n;) {
        if (share[static_cast<std::size_t>(i)] < kLineShare) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && share[static_cast<std::size_t>(end)] >= kLineShare) {
            ++end;
        }
        const auto open = [&](int k) {
            return k < 0 || k >= n ||
                   (share[static_cast<std::size_t>(k)] < kLineNeighbour &&
                    counts[static_cast<std::size_t>(k)] < kLineShare * length);
        };
        const bool alone = open(i - 1) && open(end);
        for (int k = i; k < end; ++k) {
            lines[static_cast<std::size_t>(k)] = alone ? 1 : 0;
        }
        i = end;
    }
    return lines;
}

/// The mask with the background found as contentMask says, or with every pixel but the key colour
/// content when one is given.
TAVREL_VECTOR_CLONES ContentMask buildMask(const QImage& img, std::optional<QRgb> key) {
    ContentMask mask;
    mask.width = img.width();
    mask.height = img.height();
    mask.bits.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    mask.columnCounts.assign(static_cast<std::size_t>(mask.width), 0);
    mask.rowCounts.assign(static_cast<std::size_t>(mask.height), 0);
    std::vector<double> rowShare(static_cast<std::size_t>(mask.height), 0.0);
    const bool useAlpha = !key && alphaIsBackground(img);
    const std::optional<QRgb> exactBg = useAlpha ? std::nullopt
                                        : key    ? key
                                                 : exactBorderColour(img);
    double share = 1.0;
    const Yuv bg = toYuv(useAlpha || exactBg ? 0 : borderColour(img, share));
    mask.backgroundless = share < kBackgroundShare;
    // A grid line keeps the colour its first pixel has.
    const auto* firstLine = reinterpret_cast<const QRgb*>(img.constScanLine(0));
    std::vector<int> columnSame(static_cast<std::size_t>(mask.width), 0);
    // Everything the loops read is held in locals: the mask's bytes may alias anything, so the
    // compiler would otherwise reload it for every pixel and could not take pixels in groups.
    const int width = mask.width;
    const QRgb background = exactBg.value_or(0);
    const Yuv bgYuv = bg;
    int* __restrict counts = mask.columnCounts.data();
    int* __restrict same = columnSame.data();
    for (int y = 0; y < mask.height; ++y) {
        const QRgb* __restrict line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* __restrict out = mask.bits.data() + static_cast<std::size_t>(y) * width;
        if (useAlpha) {
            for (int x = 0; x < width; ++x) {
                out[x] = qAlpha(line[x]) > kAlphaContent ? 1 : 0;
            }
        } else if (exactBg) {
            for (int x = 0; x < width; ++x) {
                out[x] = line[x] != background ? 1 : 0;
            }
        } else if (mask.backgroundless) {
            std::fill(out, out + width, std::uint8_t{1});
        } else {
            for (int x = 0; x < width; ++x) {
                const Yuv c = toYuv(line[x]);
                const int d = std::max({2 * std::abs(c.y - bgYuv.y), std::abs(c.u - bgYuv.u),
                                        std::abs(c.v - bgYuv.v)});
                out[x] = d > 2 * kColourTolerance ? 1 : 0;
            }
        }
        // Without branches: about half the pixels of a sheet are content, in no order the
        // processor could foresee.
        const QRgb lineStart = line[0];
        int rowCount = 0;
        int rowSame = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int content = out[x];
            rowCount += content;
            counts[x] += content;
            rowSame += content & int(p == lineStart);
            same[x] += content & int(p == firstLine[x]);
        }
        mask.rowCounts[static_cast<std::size_t>(y)] = rowCount;
        rowShare[static_cast<std::size_t>(y)] = static_cast<double>(rowSame) / width;
    }
    std::vector<double> columnShare(static_cast<std::size_t>(mask.width), 0.0);
    for (int x = 0; x < mask.width; ++x) {
        columnShare[static_cast<std::size_t>(x)] =
            static_cast<double>(columnSame[static_cast<std::size_t>(x)]) / mask.height;
    }
    mask.lineRows = drawnLines(rowShare, mask.rowCounts, mask.width);
    mask.lineColumns = drawnLines(columnShare, mask.columnCounts, mask.height);
    return mask;
}

} // namespace

ContentMask contentMask(const QImage& source) {
    return buildMask(source, std::nullopt);
}

std::optional<ContentMask> keyedContentMask(const QImage& source) {
    if (!alphaIsBackground(source)) {
        return std::nullopt;
    }
    const std::optional<QRgb> key = keyColour(source);
    return key ? std::optional(buildMask(source, key)) : std::nullopt;
}

} // namespace tavrel
