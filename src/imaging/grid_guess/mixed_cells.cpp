#include "imaging/grid_guess/mixed_cells.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tavrel {

namespace {

/// A picture spans at least this share of its cell across; smaller pieces may be sparks, specks
/// or a frame breaking up.
constexpr int kPictureShare = 3;

/// Runs of content lines (columns when alongX), at least least long, across the cell at x0, y0.
int piecesAcross(const ContentMask& mask, int x0, int y0, int w, int h, bool alongX, int least) {
    const int x1 = std::min(x0 + w, mask.width);
    const int y1 = std::min(y0 + h, mask.height);
    if (x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0) {
        return 0;
    }
    // Row by row, as the mask is stored: a column takes the union of the rows, a row whether it
    // holds a 1 at all (mask bytes are 0 or 1).
    std::vector<std::uint8_t> lines(static_cast<std::size_t>(alongX ? x1 - x0 : y1 - y0), 0);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = mask.bits.data() + static_cast<std::size_t>(y) * mask.width;
        if (alongX) {
            for (int x = x0; x < x1; ++x) {
                lines[static_cast<std::size_t>(x - x0)] |= row[x];
            }
        } else {
            lines[static_cast<std::size_t>(y - y0)] =
                std::memchr(row + x0, 1, static_cast<std::size_t>(x1 - x0)) != nullptr;
        }
    }
    int pieces = 0;
    int run = 0;
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (i < lines.size() && lines[i] != 0) {
            ++run;
        } else {
            pieces += run >= least ? 1 : 0;
            run = 0;
        }
    }
    return pieces;
}

} // namespace

bool mixedCells(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows) {
    for (const bool alongX : {true, false}) {
        const AxisGuess& along = alongX ? cols : rows;
        const AxisGuess& across = alongX ? rows : cols;
        if (along.count < kFewCells || across.count != 1) {
            continue;
        }
        int single = 0;
        int several = 0;
        for (int k = 0; k < along.count; ++k) {
            const int start = along.offset + k * (along.size + along.spacing);
            const int pieces = alongX
                                   ? piecesAcross(mask, start, across.offset, along.size,
                                                  across.size, false, across.size / kPictureShare)
                                   : piecesAcross(mask, across.offset, start, across.size,
                                                  along.size, true, across.size / kPictureShare);
            single += pieces == 1 ? 1 : 0;
            several += pieces > 1 ? 1 : 0;
        }
        if (several > 0 && single > several) {
            return true;
        }
    }
    return false;
}

} // namespace tavrel
