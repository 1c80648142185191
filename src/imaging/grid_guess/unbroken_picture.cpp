#include "imaging/grid_guess/unbroken_picture.h"

#include "imaging/grid_guess/mask_overlap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavrel {

namespace {

/// Share of the content on the two lines beside a border between cells that must lie on both
/// for the picture to run on across it.
constexpr double kRunsOn = 0.9;
/// The picture's end lines hold at most this share of the content of a border line: it narrows
/// there.
constexpr double kNarrowEnd = 0.5;

/// The content of line i along the axis (a row when alongX is false), within the span of the
/// other axis's single cell.
std::vector<std::uint8_t> lineOf(const ContentMask& mask, int i, const AxisGuess& across,
                                 bool alongX) {
    std::vector<std::uint8_t> line(static_cast<std::size_t>(across.size), 0);
    for (int j = 0; j < across.size; ++j) {
        const int x = alongX ? i : across.offset + j;
        const int y = alongX ? across.offset + j : i;
        line[static_cast<std::size_t>(j)] =
            mask.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                      static_cast<std::size_t>(x)];
    }
    return line;
}

bool unbrokenAlong(const ContentMask& mask, const AxisGuess& along, const AxisGuess& across,
                   bool alongX) {
    const int n = alongX ? mask.width : mask.height;
    const int m = alongX ? mask.height : mask.width;
    if (along.count < 2 || along.spacing != 0 || along.lined || across.count != 1 ||
        across.offset < 0 || across.offset + across.size > m ||
        along.offset + along.count * along.size > n) {
        return false;
    }
    const auto weight = [](const std::vector<std::uint8_t>& line) {
        return static_cast<std::int64_t>(std::count(line.begin(), line.end(), 1));
    };
    std::int64_t thinnestBorder = -1;
    for (int k = 1; k < along.count; ++k) {
        const int border = along.offset + k * along.size;
        const auto before = lineOf(mask, border - 1, across, alongX);
        const auto after = lineOf(mask, border, across, alongX);
        std::int64_t both = 0;
        std::int64_t either = 0;
        countOverlap(before.data(), after.data(), across.size, both, either);
        if (either == 0 || static_cast<double>(both) < kRunsOn * static_cast<double>(either)) {
            return false;
        }
        const std::int64_t w = std::min(weight(before), weight(after));
        thinnestBorder = thinnestBorder < 0 ? w : std::min(thinnestBorder, w);
    }
    const std::int64_t start = weight(lineOf(mask, along.offset, across, alongX));
    const std::int64_t end =
        weight(lineOf(mask, along.offset + along.count * along.size - 1, across, alongX));
    const double narrow = kNarrowEnd * static_cast<double>(thinnestBorder);
    return static_cast<double>(start) <= narrow && static_cast<double>(end) <= narrow;
}

} // namespace

bool unbrokenPicture(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows) {
    return unbrokenAlong(mask, cols, rows, true) || unbrokenAlong(mask, rows, cols, false);
}

} // namespace tavrel
