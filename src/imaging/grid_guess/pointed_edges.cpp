#include "imaging/grid_guess/pointed_edges.h"

#include "imaging/grid_guess/axis_guess.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tavrel {

namespace {

/// A tip lies at most this many pixels off the middle of its cell.
constexpr int kTipSlack = 2;
/// Rows of pictures at least this tall narrow to a point (smaller ones may be anything).
constexpr int kShortestPointedRow = 2 * kMinPitch;

} // namespace

std::optional<GridParams> rowsOfPointedPictures(const ContentMask& mask, const GridParams& grid) {
    const int n = mask.height;
    const auto found = static_cast<int>(grid.frameWidth);
    if (grid.sheetOffsetY != 0 || grid.verticalSpacing != 0 || grid.sheetOffsetX != 0 ||
        grid.horizontalSpacing != 0 || grid.columns < 2 || found != grid.frameWidth ||
        grid.frameHeight < 1 || n < 2 * kShortestPointedRow) {
        return std::nullopt;
    }
    // The columns found, or twice or half as wide where the tips show those.
    for (const int width : {found, 2 * found, found / 2}) {
        if (width < kShortestPointedRow || mask.width % width != 0 ||
            (width != found && found % 2 != 0)) {
            continue;
        }
        const int columns = mask.width / width;
        // A row's last line holds the tips of its pictures: a little content, only about the
        // middle of each column's cell, in most of them.
        const auto tipLine = [&](int y) {
            const std::uint8_t* line = mask.bits.data() + static_cast<std::size_t>(y) * mask.width;
            int tipped = 0;
            for (int c = 0; c < columns; ++c) {
                bool tip = false;
                for (int u = 0; u < width; ++u) {
                    if (line[c * width + u] == 0) {
                        continue;
                    }
                    if (std::abs(2 * u + 1 - width) > 2 * kTipSlack) {
                        return false;
                    }
                    tip = true;
                }
                tipped += tip ? 1 : 0;
            }
            return columns >= 2 && 2 * tipped >= columns;
        };
        if (!tipLine(n - 1)) {
            continue;
        }
        for (int pitch = kShortestPointedRow; pitch <= n / 2; ++pitch) {
            bool pointed = n % pitch == 0;
            for (int edge = pitch; edge < n && pointed; edge += pitch) {
                pointed = tipLine(edge - 1);
            }
            if (!pointed) {
                continue;
            }
            // Rows a whole number of the cells found tall, where some of those cells end in tips
            // too: they may hold pictures with no tips, such as parts of diamonds.
            const auto height = static_cast<int>(grid.frameHeight);
            if (pitch == height) {
                return std::nullopt;
            }
            if (pitch % height == 0) {
                for (int edge = height; edge < n; edge += height) {
                    if (edge % pitch != 0 && tipLine(edge - 1)) {
                        return std::nullopt;
                    }
                }
            }
            GridParams cells = grid;
            cells.frameWidth = width;
            cells.columns = columns;
            cells.frameHeight = pitch;
            cells.rows = n / pitch;
            return cells;
        }
    }
    return std::nullopt;
}

} // namespace tavrel
