/*
 * Tests the grid helpers. calculateFrames cuts a sheet into cells row by row from offsets, spacing
 * and counts. detectGrid guesses columns, rows and cell size from an image size, and
 * deriveCellSize works out a cell size from the counts and the image. Each call of calculateFrames
 * returns a fresh shared list, and its cells keep the exact grid size at any fractional offset.
 */
#include "model/frame_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrel {
namespace {

TEST(CalculateFrames, CutsRowByRow) {
    GridParams g; // 3 x 4 of 64 x 64
    const auto cells = calculateFrames(g);
    ASSERT_EQ(cells->size(), 12u);
    // With 3 columns, cell 5 is in row 1, column 2, so it spans 128 to 192 across and 64 to 128
    // down.
    const FrameRect& f = (*cells)[5];
    EXPECT_EQ(f.index, 5);
    EXPECT_EQ(f.row, 1);
    EXPECT_EQ(f.col, 2);
    EXPECT_EQ(f.rect(), QRectF(QPointF(128, 64), QPointF(192, 128)));
}

TEST(CalculateFrames, OffsetAndNegativeSpacing) {
    GridParams g;
    g.sheetOffsetX = 10;
    g.horizontalSpacing = -4;
    g.frameWidth = 32;
    const auto cells = calculateFrames(g);
    // Cell 2 starts at 10 + 2 × (32 - 4) = 66 and ends 32 later at 98.
    EXPECT_DOUBLE_EQ((*cells)[2].left, 66.0);
    EXPECT_DOUBLE_EQ((*cells)[2].right(), 98.0);
}

TEST(CalculateFrames, NonPositiveCountsGiveNoCells) {
    // Damaged stored counts must not exhaust memory either.
    for (auto [c, r] : {std::pair<std::int64_t, std::int64_t>{0, 4},
                        {3, 0},
                        {-1, 5},
                        {1025, 1024},
                        {std::int64_t(1) << 40, std::int64_t(1) << 40}}) {
        GridParams g;
        g.columns = c;
        g.rows = r;
        EXPECT_TRUE(calculateFrames(g)->empty()) << c << "x" << r;
    }
}

// A cell is as wide and high as the grid says, whatever its offset: at some fractional offsets
// right - left falls just below the cell size and a truncating export lost a pixel.
TEST(CalculateFrames, FractionalOffsetsKeepTheCellSize) {
    GridParams g;
    g.columns = 64;
    g.rows = 2;
    g.frameWidth = 32;
    g.frameHeight = 24;
    g.horizontalSpacing = 1;
    for (int hundredths = 1; hundredths < 100; ++hundredths) {
        g.sheetOffsetX = hundredths / 100.0;
        g.sheetOffsetY = 7 + hundredths / 100.0;
        // Ranging over *calculateFrames(g) directly would keep only the reference alive while the
        // temporary shared pointer is freed, so the list is held in a named variable.
        const FrameList frames = calculateFrames(g); // the list must outlive the loop
        for (const FrameRect& f : *frames) {
            ASSERT_EQ(f.width(), 32.0) << "offset " << g.sheetOffsetX << ", cell " << f.index;
            ASSERT_EQ(f.height(), 24.0) << "offset " << g.sheetOffsetY << ", cell " << f.index;
            // The map form stores the width as the whole number 32.
            ASSERT_EQ(f.toMap()["width"], 32);
            ASSERT_DOUBLE_EQ(f.right(), f.left + 32);
        }
    }
}

TEST(CalculateFrames, EveryCallMakesANewList) {
    GridParams g;
    // Each call allocates its own list, so the two pointers differ.
    EXPECT_NE(calculateFrames(g).get(), calculateFrames(g).get());
}

struct DetectCase {
    double w, h;
    std::int64_t cols, rows;
    double cellW, cellH;
    const char* message;
};

// When a side does not divide evenly, the cell size keeps its fraction: 100 / 6 is about 16.67.
// The message still prints the whole part, 16. A 1 x 1 image gives no guess.
TEST(DetectGrid, Table) {
    const DetectCase cases[] = {
        {192, 256, 3, 4, 64, 64, "Auto-detected grid: 3 x 4 (64x64 frames)"},
        {256, 256, 1, 1, 256, 256, "Auto-detected grid: 1 x 1 (256x256 frames)"},
        {512, 128, 4, 1, 128, 128, "Auto-detected grid: 4 x 1 (128x128 frames)"},
        {640, 480, 20, 15, 32, 32, "Auto-detected grid: 20 x 15 (32x32 frames)"},
        {100, 50, 6, 3, 100.0 / 6, 50.0 / 3, "Auto-detected grid: 6 x 3 (16x16 frames)"},
        {300, 200, 19, 13, 300.0 / 19, 200.0 / 13, "Auto-detected grid: 19 x 13 (15x15 frames)"},
        {33, 33, 2, 2, 16.5, 16.5, "Auto-detected grid: 2 x 2 (16x16 frames)"},
    };
    for (const auto& c : cases) {
        const auto d = detectGrid(c.w, c.h);
        ASSERT_TRUE(d.has_value()) << c.w << "x" << c.h;
        EXPECT_EQ(d->columns, c.cols) << c.w << "x" << c.h;
        EXPECT_EQ(d->rows, c.rows) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(d->frameWidth, c.cellW) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(d->frameHeight, c.cellH) << c.w << "x" << c.h;
        EXPECT_EQ(autoDetectedMessage(*d), QString::fromUtf8(c.message));
    }
    EXPECT_FALSE(detectGrid(1, 1).has_value());
}

TEST(DeriveCellSize, FloorsClampsAndLimitsCounts) {
    GridParams g; // 3 columns, 4 rows
    // 100 / 3 columns is 33.33, floored to 33; 40 / 4 rows gives exactly 10.
    const GridParams a = deriveCellSize(g, 100, 40, true);
    EXPECT_EQ(a.frameWidth, 33);
    EXPECT_EQ(a.frameHeight, 10);
    EXPECT_EQ(a.columns, 3);
    EXPECT_EQ(a.rows, 4);

    // A 2 x 2 image can hold at most 2 columns and 2 rows, so the counts drop to 2 and each cell
    // is 1 pixel.
    const GridParams b = deriveCellSize(g, 2, 2, true);
    EXPECT_EQ(b.frameWidth, 1);
    EXPECT_EQ(b.frameHeight, 1);
    EXPECT_EQ(b.columns, 2);
    EXPECT_EQ(b.rows, 2);

    GridParams zero;
    zero.columns = 0;
    // With 0 columns, 50 / 0 is +infinity, which is clamped to the image width 50, and the column
    // count stays 0.
    const GridParams c = deriveCellSize(zero, 50, 40, false);
    EXPECT_EQ(c.frameWidth, 50); // +infinity clamped to the side
    EXPECT_EQ(c.columns, 0);
}

} // namespace
} // namespace tavrel
