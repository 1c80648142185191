/*
 * Checks UndoHistory, which holds AppState snapshots with a current position. record adds a state
 * unless it equals the current one and drops any redo side. undo and redo move one step and return
 * that state. The first recorded state is the base and cannot be undone. Also checks resetValues,
 * which gives start values with or without an image size.
 */
#include "model/undo_history.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// Frames are recomputed from the grid so the cell list matches the column count, as in a real
// state.
AppState withColumns(std::int64_t columns) {
    AppState s;
    s.columns = columns;
    s.frames = calculateFrames(gridOf(s));
    return s;
}

// Undo on an empty history gives nothing. From 6, three undos reach the base 3, leaving 4, 5 and 6
// on the redo side.
TEST(UndoHistory, EachStepMovesExactlyOneChange) {
    UndoHistory h;
    EXPECT_FALSE(h.undo());
    h.record(withColumns(3)); // start-up
    EXPECT_FALSE(h.canUndo());
    h.record(withColumns(4));
    h.record(withColumns(5));
    h.record(withColumns(6));

    EXPECT_EQ(h.undo()->columns, 5);
    EXPECT_EQ(h.undo()->columns, 4);
    EXPECT_EQ(h.redo()->columns, 5);
    EXPECT_EQ(h.redo()->columns, 6);
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.current()->columns, 6);
    EXPECT_EQ(h.undo()->columns, 5);
    EXPECT_EQ(h.undo()->columns, 4);
    EXPECT_EQ(h.undo()->columns, 3);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.redoSize(), 3u);
}

TEST(UndoHistory, NewChangeAfterUndoDropsTheRedoSide) {
    UndoHistory h;
    h.record(withColumns(3));
    h.record(withColumns(4));
    h.undo();
    ASSERT_TRUE(h.canRedo());
    // Recording after an undo returns true and discards the redo side, so undo now goes from 7
    // straight back to 3.
    EXPECT_TRUE(h.record(withColumns(7)));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undo()->columns, 3);
}

TEST(UndoHistory, StateEqualToTheNewestIsNotRecorded) {
    UndoHistory h;
    h.record(withColumns(3));
    h.record(withColumns(4));
    h.undo();
    // The same values with a freshly computed cell list are the same state.
    EXPECT_FALSE(h.record(withColumns(3)));
    EXPECT_TRUE(h.canRedo()) << "an unchanged state keeps the redo side";

    AppState timed = withColumns(3);
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    list->push_back(std::make_shared<FrameTiming>());
    timed.sequenceTimings["s1"] = list;
    EXPECT_TRUE(h.record(timed));
    AppState sameTimings = timed;
    sameTimings.sequenceTimings["s1"] = std::make_shared<std::vector<FrameTimingPtr>>(
        std::vector<FrameTimingPtr>{std::make_shared<FrameTiming>()});
    // Timing lists compare by content, not by pointer: a fresh list holding an equal default
    // timing counts as the same state.
    EXPECT_FALSE(h.record(sameTimings));
    AppState scaled = timed;
    scaled.imageScale = 2.0;
    EXPECT_TRUE(h.record(scaled));
}

// 51 records with a cap of 50 drop the oldest entry, so 49 undos end at 2, and redoing everything
// returns to 51.
TEST(UndoHistory, KeepsTheNewestFiftyEntries) {
    UndoHistory h;
    for (int i = 1; i <= 51; ++i) {
        h.record(withColumns(i));
    }
    EXPECT_EQ(h.undoSize(), 50u);
    int steps = 0;
    std::int64_t last = 0;
    while (auto s = h.undo()) {
        last = s->columns;
        ++steps;
    }
    EXPECT_EQ(steps, 49);
    EXPECT_EQ(last, 2) << "the first entry was dropped";
    while (h.redo()) {
    }
    EXPECT_EQ(h.undoSize(), 50u);
    EXPECT_EQ(h.current()->columns, 51);
}

// With no image, the grid is the default one at 10 FPS and scale 1. For 512×256 the default 3
// columns and 4 rows give 512/3 = 170.67, cut to 170, and 256/4 = 64.
TEST(ResetValues, StartValuesAndCellsFromTheImage) {
    const ResetValues none = resetValues(std::nullopt);
    EXPECT_EQ(none.grid, GridParams{});
    EXPECT_DOUBLE_EQ(none.fps, 10.0);
    EXPECT_DOUBLE_EQ(none.imageScale, 1.0);

    const ResetValues r = resetValues(QSize(512, 256));
    EXPECT_DOUBLE_EQ(r.grid.frameWidth, 170.0);
    EXPECT_DOUBLE_EQ(r.grid.frameHeight, 64.0);
    EXPECT_EQ(r.grid.columns, 3);
    EXPECT_EQ(r.grid.rows, 4);
    EXPECT_DOUBLE_EQ(r.grid.sheetOffsetX, 0.0);
}

// A reset recorded as a new state is undone like any other change, returning the full prior state,
// width 20 included.
TEST(ResetValues, UndoAfterARecordedResetReturnsToTheStateBeforeIt) {
    UndoHistory h;
    AppState before = withColumns(6);
    before.frameWidth = 20;
    h.record(withColumns(3));
    h.record(before);
    AppState reset;
    const ResetValues r = resetValues(QSize(512, 256));
    reset.frameWidth = r.grid.frameWidth;
    reset.frameHeight = r.grid.frameHeight;
    reset.frames = calculateFrames(r.grid);
    h.record(reset);
    const auto back = h.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->columns, 6);
    EXPECT_DOUBLE_EQ(back->frameWidth, 20.0);
}

} // namespace
} // namespace tavrel
