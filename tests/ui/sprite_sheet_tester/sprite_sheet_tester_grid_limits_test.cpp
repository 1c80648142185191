#include "ui/sprite_sheet_tester/sprite_sheet_tester_fixture.h"

namespace tavrel::testing {
namespace {

using GridLimitsTest = SpriteSheetTesterTest;

// floor(2 / 3) and floor(3 / 4) are 0: every cell had no pixels and every export wrote nothing.
TEST_F(GridLimitsTest, ResetOnATinySheetKeepsCellsOfOnePixel) {
    for (const QSize size : {QSize(2, 3), QSize(1, 1), QSize(40, 3), QSize(2, 40)}) {
        start(size);
        state->resetToDefaults();
        EXPECT_GE(state->frameWidth(), 1.0) << size.width() << "x" << size.height();
        EXPECT_GE(state->frameHeight(), 1.0) << size.width() << "x" << size.height();
        EXPECT_EQ(state->frameWidth(), std::max(1, size.width() / 3));
        EXPECT_EQ(state->frameHeight(), std::max(1, size.height() / 4));
        ASSERT_EQ(state->frames()->size(), 12u);
        EXPECT_GE(state->frames()->front().width(), 1.0);
    }
}

// A grid of more than 1,048,576 cells gave no cells at all and only a log line.
TEST_F(GridLimitsTest, TooManyCellsAreToldAndTheLastGridStays) {
    start(QSize(1100, 1100));
    state->changeColumns(1025);
    const GridParams good = state->grid();
    const FrameList goodCells = state->frames();
    ASSERT_EQ(goodCells->size(), 1025u * 4u);
    const size_t entries = state->undoStack().size();

    state->changeRows(1025); // 1,050,625 cells
    EXPECT_EQ(fakes.messages.last(),
              "Too many cells: 1025 x 1025 is more than 1048576. The grid was not changed.");
    EXPECT_EQ(state->grid(), good);
    EXPECT_EQ(*state->frames(), *goodCells);
    EXPECT_EQ(state->undoStack().size(), entries) << "nothing changed, nothing to undo";
    EXPECT_EQ(fakes.preferences.values.value("grid_rows").toLongLong(), 4);

    state->changeRows(1023); // 1,048,575 cells: allowed
    EXPECT_EQ(state->frames()->size(), 1025u * 1023u);
}

} // namespace
} // namespace tavrel::testing
