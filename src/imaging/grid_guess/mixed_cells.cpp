#include "imaging/grid_guess/mixed_cells.h"

#include <cstddef>

namespace tavrel {

namespace {

/// A picture spans at least this share of its cell across; smaller pieces may be sparks, specks
/// or a frame breaking up.
constexpr int kPictureShare = 3;

/// Whether line i of the mask (a column when alongX) holds content between from and to.
bool lineHolds(const ContentMask& mask, int i, int from, int to, bool alongX) {
    for (int j = from; j < to; ++j) {
        const int x = alongX ? i : j;
        const int y = alongX ? j : i;
        if (mask.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                      static_cast<std::size_t>(x)] != 0) {
            return true;
        }
    }
    return false;
}

/// Runs of content lines (columns when alongX), at least least long, across the cell at x0, y0.
int piecesAcross(const ContentMask& mask, int x0, int y0, int w, int h, bool alongX, int least) {
    int pieces = 0;
    int run = 0;
    const int from = alongX ? x0 : y0;
    const int to = alongX ? x0 + w : y0 + h;
    for (int i = from; i <= to; ++i) {
        const bool holds = i < to && (alongX ? lineHolds(mask, i, y0, y0 + h, true)
                                             : lineHolds(mask, i, x0, x0 + w, false));
        if (holds) {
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
