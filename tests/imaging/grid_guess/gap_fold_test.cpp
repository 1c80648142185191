#include "imaging/grid_guess/gap_fold.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrel;

namespace {

/// Content counts along an axis: `cells` cells of `size` lines after a margin, parted by `gap`
/// empty lines, with the same margin after them. Cell c holds content on the lines of its own
/// that `drawn(c, line)` names.
template <typename Drawn>
std::vector<int> axisCounts(int margin, int size, int gap, int cells, Drawn drawn) {
    std::vector<int> counts(static_cast<std::size_t>(2 * margin + cells * (size + gap) - gap), 0);
    for (int c = 0; c < cells; ++c) {
        for (int line = 0; line < size; ++line) {
            if (drawn(c, line)) {
                counts[static_cast<std::size_t>(margin + c * (size + gap) + line)] = 5;
            }
        }
    }
    return counts;
}

} // namespace

TEST(FoldGaps, FindsTheGapsThatStayEmptyInEveryCell) {
    const struct {
        const char* name;
        std::vector<int> counts;
        GapFold expected;
    } cases[] = {
        // Each cell holds one short piece, somewhere else in each, and two of them reach the
        // cell's ends: no two cells alike, yet only one pitch keeps the gaps empty with no cell
        // left empty.
        {"one piece a cell",
         axisCounts(7, 60, 3, 6,
                    [](int c, int line) {
                        const int starts[] = {0, 40, 18, 28, 6, 34};
                        return line >= starts[c] && line < starts[c] + 20;
                    }),
         {63, 3, 7, 6, true}},
        // Content on every other line of every cell: many runs, each a line long.
        {"striped cells",
         axisCounts(4, 21, 2, 9, [](int c, int line) { return (line + c) % 2 == 0; }),
         {23, 2, 4, 9, true}},
        // Without a margin the cells need not start at the sheet's edge.
        {"no margin after the cells",
         std::vector<int>{0, 0, 5, 5, 5, 5, 5, 0, 5, 5, 5, 5, 5,
                          0, 5, 5, 5, 5, 5, 0, 5, 5, 5, 5, 5},
         {6, 1, 2, 4, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fold = foldGaps(c.counts, 4, 4);
        ASSERT_TRUE(fold.has_value());
        EXPECT_EQ(fold->pitch, c.expected.pitch);
        EXPECT_EQ(fold->gap, c.expected.gap);
        EXPECT_EQ(fold->offset, c.expected.offset);
        EXPECT_EQ(fold->count, c.expected.count);
        EXPECT_EQ(fold->evenMargins, c.expected.evenMargins);
    }
}

TEST(FoldGaps, FindsNothingWithoutARepeatingGap) {
    const struct {
        const char* name;
        std::vector<int> counts;
    } cases[] = {
        {"nothing drawn", std::vector<int>(40, 0)},
        {"drawn throughout", std::vector<int>(40, 3)},
        {"too few cells", axisCounts(2, 10, 2, 3, [](int, int) { return true; })},
        {"gaps of unequal pitch", std::vector<int>{5, 5, 5, 5, 0, 5, 5, 5, 5, 5, 0, 5, 5, 5,
                                                   5, 0, 5, 5, 5, 5, 5, 5, 0, 5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(foldGaps(c.counts, 4, 4).has_value());
    }
}
