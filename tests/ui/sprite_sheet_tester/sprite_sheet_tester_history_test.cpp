/*
 * Checks the sprite sheet tester's undo history through the shared fixture. Each test starts the
 * state over fakes, sometimes with a bundled sheet, then makes grid, slider, scale and reset
 * calls. It then reads the undo and redo stacks, the shown image and the stored grid counts. A
 * drag between beginDrag and endDrag is one step, a change to the same value is none, and undo and
 * redo rewrite the stored grid settings as well.
 */
#include "ui/sprite_sheet_tester/sprite_sheet_tester_fixture.h"

namespace tavrel::testing {
namespace {

using HistoryTest = SpriteSheetTesterTest;

TEST_F(HistoryTest, UndoAndRedoMoveExactlyOneChangePerStep) {
    // At the start-up 3 x 4 grid, a 256 x 128 sheet gives cells of floor(256 / 3) = 85 by 128 / 4
    // = 32. These differ from start-up's 64 x 64, so the load is recorded as a second entry.
    start(QSize(256, 128));
    // Start-up and the load are the first two entries.
    ASSERT_EQ(state->undoStack().size(), 2u);
    const GridParams loaded = state->grid();

    state->changeColumns(4);
    state->changeSliderField(SliderField::SheetOffsetX, 5);
    // The three Y moves made between beginDrag and endDrag are folded into a single history entry.
    state->beginDrag();
    for (const double y : {1.0, 2.0, 3.0}) {
        state->changeSliderField(SliderField::SheetOffsetY, y);
    }
    state->endDrag();
    const GridParams last = state->grid();
    EXPECT_EQ(state->undoStack().size(), 5u) << "the drag is one entry";

    state->changeSliderField(SliderField::SheetOffsetY, 3.0);
    EXPECT_EQ(state->undoStack().size(), 5u) << "no entry for a change that changes nothing";

    // The first undo takes back the whole drag, so Y returns to 0 while the earlier X of 5 stays.
    state->undo();
    EXPECT_EQ(state->sheetOffsetY(), 0.0);
    EXPECT_EQ(state->sheetOffsetX(), 5.0);
    state->undo();
    EXPECT_EQ(state->sheetOffsetX(), 0.0);
    EXPECT_EQ(state->columns(), 4);
    // The third undo reaches the state right after the load, so there are 3 x 4 cells again and
    // the stored column count is written back to 3.
    state->undo();
    EXPECT_EQ(state->grid(), loaded);
    EXPECT_EQ(state->frames()->size(), 12u);
    EXPECT_EQ(fakes.preferences.values.value("grid_columns").toLongLong(), 3);

    state->redo();
    state->redo();
    state->redo();
    EXPECT_EQ(state->grid(), last);
    EXPECT_FALSE(state->canRedo());

    state->undo();
    ASSERT_TRUE(state->canRedo());
    state->changeRows(2);
    EXPECT_FALSE(state->canRedo()) << "a new change ends the redo side";
    EXPECT_EQ(state->frameHeight(), 64.0); // floor(128 / 2)
}

TEST_F(HistoryTest, ALoadThatChangesNothingLeavesNothingToUndo) {
    start(QSize(192, 256)); // 3 x 4 cells of 64 x 64, as at start-up
    EXPECT_EQ(state->frames()->size(), 12u);
    // The load gives the same grid as start-up, so it adds no entry, and the start-up entry on its
    // own is nothing to undo.
    EXPECT_FALSE(state->canUndo());
}

TEST_F(HistoryTest, TheHistoryKeepsTheNewestFiftyEntries) {
    start();
    for (int i = 1; i <= 60; ++i) {
        state->changeSliderField(SliderField::FrameWidth, i);
    }
    // Start-up plus sixty changes make 61 entries. The oldest eleven (start-up and widths 1 to 10)
    // are dropped, which leaves widths 11 to 60.
    ASSERT_EQ(state->undoStack().size(), 50u);
    EXPECT_EQ(state->undoStack().front().frameWidth, 11.0);
    EXPECT_EQ(state->undoStack().back().frameWidth, 60.0);
    // Undos past the oldest kept entry do nothing: width 11 is the floor, and only 49 steps reach
    // the redo side.
    for (int i = 0; i < 60; ++i) {
        state->undo();
    }
    EXPECT_FALSE(state->canUndo());
    EXPECT_EQ(state->frameWidth(), 11.0);
    EXPECT_EQ(state->redoStack().size(), 49u);
}

TEST_F(HistoryTest, ResetAndUndoShowTheImageAtTheScaleTheySet) {
    start(QSize(512, 256));
    state->changeColumns(8);
    // Resizing to a width of 256 halves the 512-wide sheet, which sets the image scale to 0.5.
    state->submitResizeWidthText(QStringLiteral("256"));
    ASSERT_EQ(state->image().size(), QSize(256, 128));
    state->changeSliderField(SliderField::SheetOffsetX, 7); // recorded at scale 0.5
    const double widthAtHalf = state->frameWidth();

    state->resetToDefaults();
    EXPECT_EQ(state->imageScale(), 1.0);
    EXPECT_EQ(state->image().size(), QSize(512, 256));
    // Reset returns to scale 1 and the default 3 x 4 grid on the full sheet, giving floor(512 / 3)
    // = 170 and 256 / 4 = 64.
    EXPECT_EQ(state->frameWidth(), 170.0);
    EXPECT_EQ(state->frameHeight(), 64.0);
    EXPECT_EQ(state->columns(), 3);
    EXPECT_EQ(state->rows(), 4);
    EXPECT_EQ(state->sheetOffsetX(), 0.0);
    EXPECT_FALSE(state->resizeWidth());
    EXPECT_FALSE(state->resizeHeight());
    EXPECT_EQ(fakes.messages.last(), "Parameters reset to defaults");
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 2000);
    EXPECT_EQ(fakes.preferences.values.value("grid_columns").toLongLong(), 3);

    state->undo(); // back to the change before the reset
    EXPECT_EQ(state->imageScale(), 0.5);
    EXPECT_EQ(state->image().size(), QSize(256, 128));
    EXPECT_EQ(state->columns(), 8);
    EXPECT_EQ(state->sheetOffsetX(), 7.0);
    EXPECT_EQ(state->frameWidth(), widthAtHalf) << "the restored cell size is kept";
    state->redo();
    EXPECT_EQ(state->image().size(), QSize(512, 256));
}

TEST_F(HistoryTest, AnAppliedScaleIsOneStepOfItsOwn) {
    start(QSize(256, 128));
    state->changeColumns(4);
    const GridParams before = state->grid();
    // The text 50 is a percentage, so 256 x 128 becomes 128 x 64.
    state->submitScaleText(QStringLiteral("50"));
    ASSERT_EQ(state->image().size(), QSize(128, 64));
    state->undo();
    EXPECT_EQ(state->imageScale(), 1.0);
    EXPECT_EQ(state->image().size(), QSize(256, 128));
    EXPECT_EQ(state->grid(), before) << "only the scale step was taken back";
    state->redo();
    EXPECT_EQ(state->imageScale(), 0.5);
    EXPECT_EQ(state->image().size(), QSize(128, 64));
}

TEST_F(HistoryTest, UndoKeepsTheFrameRateAndTheActiveSelection) {
    // The column change is the only entry here to take back, so the undo only shows that frame
    // rate and selection are left alone.
    start(QSize(64, 64));
    const double fps = state->fps();
    state->changeColumns(2);
    state->undo();
    EXPECT_EQ(state->fps(), fps);
    EXPECT_FALSE(state->selectedFrameIndex());
    EXPECT_FALSE(state->activeSequence());
}

} // namespace
} // namespace tavrel::testing
