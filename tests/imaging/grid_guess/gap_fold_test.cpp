#include "imaging/grid_guess/gap_fold.h"

#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace tavrel;
using namespace tavrel::test;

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

// Gaps that only a fold over sparse sprites shows are found, but sparse sprites leave empty
// lines at other pitches by chance as well, so such a guess is never sure; nor may it be wrong
// and sure.
TEST(GuessGridFromPixels, FoldsTheGapsBetweenScatteredSpritesButIsNeverSure) {
    using B = Background;
    using S = Sprite;
    const SheetLayout exact[] = {
        {"scattered sprites, margin and gaps", 7, 5, 40, 30, 5, 3, 4, 2, 5, 3, B::Solid,
         S::Scattered, 0},
        {"scattered sprites on jpeg", 8, 4, 36, 28, 6, 4, 3, 6, 6, 4, B::Jpeg, S::Scattered, 0},
        {"scattered sprites in a strip", 9, 1, 36, 28, 6, 4, 3, 0, 6, 4, B::Solid, S::Scattered, 0},
    };
    for (const SheetLayout& s : exact) {
        SCOPED_TRACE(s.name);
        const auto guess = guessGridFromPixels(drawSheet(s));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, gridOf(s)) << pixelGridMessage(*guess).toStdString();
        EXPECT_LE(guess->confidence, 0.75);
    }
    // Layouts whose gaps fold at a wrong pitch by chance (six cells for eight sprites, four
    // columns for six): whatever is guessed must not be sure.
    const SheetLayout chance[] = {
        {"eight scattered sprites", 8, 1, 52, 47, 2, 6, 5, 1, 2, 5, B::Solid, S::Scattered, 0},
        {"six columns of scattered sprites", 6, 2, 17, 26, 7, 5, 0, 3, 5, 6, B::Transparent,
         S::Scattered, 0},
    };
    for (const SheetLayout& s : chance) {
        SCOPED_TRACE(s.name);
        if (const auto guess = guessGridFromPixels(drawSheet(s))) {
            EXPECT_LE(guess->confidence, 0.8) << pixelGridMessage(*guess).toStdString();
        }
    }
}

TEST(GuessGridFromPixels, IsNeverSureOfGapsThatSparseSpritesLeaveByChance) {
    // Short strokes from the middles of touching cells, each its own way: the empty columns
    // between them fold onto several pitches alike, none of them the cells'.
    const int side = 96;
    QImage strip(9 * side, side / 2, QImage::Format_RGB32);
    strip.fill(qRgb(40, 48, 64));
    QPainter p(&strip);
    p.setPen(QPen(QColor(150, 180, 240), 3));
    const QPoint ends[] = {{-40, 0},  {-30, -18}, {-20, 12}, {-8, -20}, {0, 20},
                           {10, -20}, {22, 14},   {34, -16}, {44, 2}};
    for (int c = 0; c < 9; ++c) {
        const QPoint middle(c * side + side / 2, side / 4);
        p.drawLine(middle, middle + ends[c]);
    }
    p.end();
    const auto guess = guessGridFromPixels(strip);
    if (guess) {
        EXPECT_LE(guess->confidence, 0.8) << pixelGridMessage(*guess).toStdString();
    }
}
