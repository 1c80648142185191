#include "imaging/grid_guess/sheet_halves.h"

#include <cstddef>

namespace tavrel {

namespace {

/// Whether line i of the mask (a column when alongX) holds any content.
bool lineHolds(const ContentMask& mask, int i, bool alongX) {
    const int length = alongX ? mask.height : mask.width;
    for (int j = 0; j < length; ++j) {
        const int x = alongX ? i : j;
        const int y = alongX ? j : i;
        if (mask.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                      static_cast<std::size_t>(x)] != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool halvesOfTheSheetOnly(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows) {
    for (const bool alongX : {true, false}) {
        const AxisGuess& along = alongX ? cols : rows;
        const AxisGuess& across = alongX ? rows : cols;
        const int n = alongX ? mask.width : mask.height;
        if (along.count != 2 || across.count != 1 || along.spacing != 0 || along.offset != 0 ||
            2 * along.size != n) {
            continue;
        }
        // Background along both ends of each cell: the pictures show nothing of the cells' edges.
        const int s = along.size;
        if (!lineHolds(mask, 0, alongX) && !lineHolds(mask, s - 1, alongX) &&
            !lineHolds(mask, s, alongX) && !lineHolds(mask, n - 1, alongX)) {
            return true;
        }
    }
    return false;
}

} // namespace tavrel
