/*
 * Checks gridFitWarning. It compares the span of a grid's cells with an image size and returns
 * either nullopt or newline-joined lines. The lines name columns or rows that run past or start
 * outside the image, and strips of pixels that fall in no cell, each with its pixel count.
 */
#include "model/grid_fit_warning.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// The argument order differs from GridParams: cell size and counts come first, and offsets and
// spacing default to zero. The function reorders them into the struct's field order.
GridParams grid(double w, double h, std::int64_t columns, std::int64_t rows, double offsetX = 0,
                double offsetY = 0, double spacingX = 0, double spacingY = 0) {
    return GridParams{w, h, offsetX, offsetY, spacingX, spacingY, columns, rows};
}

TEST(GridFitWarning, GridsThatTileTheImageGiveNone) {
    struct Case {
        QSize image;
        GridParams grid;
    };
    // In the margin cases, 2 + 32 + 2 + 32 = 68 leaves 2 px on the right of 70, equal to the
    // offset. 32 + 4 + 32 = 68 fills 68 exactly. Leftovers no wider than the offset or spacing are
    // therefore not reported. Likewise, 100/6 times 6 sums to the full 100.
    const Case cases[] = {
        // Square cells on a wide sheet: the sheet's and the cell's shapes differ, nothing is wrong.
        {QSize(256, 128), grid(64, 64, 4, 2)},
        {QSize(100, 50), grid(100.0 / 6, 50.0 / 3, 6, 3)}, // fractional cells, exact in sum
        {QSize(33, 33), grid(16.5, 16.5, 2, 2)},
        // Margins as wide as the offset or the spacing are left on purpose.
        {QSize(70, 36), grid(32, 32, 2, 1, 2, 2, 2, 0)},
        {QSize(68, 32), grid(32, 32, 2, 1, 0, 0, 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.image.width() << "x" << c.image.height());
        EXPECT_EQ(gridFitWarning(c.image, c.grid), std::nullopt);
    }
}

TEST(GridFitWarning, NamesWhatRunsPastOrIsLeftOutWithTheNumbers) {
    struct Case {
        QSize image;
        GridParams grid;
        const char* warning;
    };
    // Traces: four 40 px columns on 100 px end at 120 and 160, so two run past, by up to 60. A −8
    // offset puts the last of four 32 px columns at 120, leaving 8 px. With offset 1 and spacing
    // 1, 1+32+1+32 = 66 of 70 leaves 4 px. All 4 px are reported because they exceed the 1 px
    // margin.
    const Case cases[] = {
        {QSize(192, 256), grid(64, 64, 4, 4),
         "1 column runs past the right edge of the image by up to 64 px"},
        {QSize(100, 100), grid(40, 40, 4, 3),
         "2 columns run past the right edge of the image by up to 60 px\n"
         "1 row runs past the bottom edge of the image by up to 20 px"},
        {QSize(128, 128), grid(32, 32, 4, 4, -8, -3),
         "1 column starts left of the image by up to 8 px\n"
         "1 row starts above the image by up to 3 px\n"
         "8 px at the right of the image are in no cell\n"
         "3 px at the bottom of the image are in no cell"},
        // Three columns of 66 on a 200-pixel sheet, as the column count sets them.
        {QSize(200, 64), grid(66, 64, 3, 1), "2 px at the right of the image are in no cell"},
        {QSize(256, 256), grid(64, 64, 2, 4), "128 px at the right of the image are in no cell"},
        {QSize(70, 40), grid(32, 32, 2, 1, 1, 0, 1, 0),
         "4 px at the right of the image are in no cell\n"
         "8 px at the bottom of the image are in no cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        EXPECT_EQ(gridFitWarning(c.image, c.grid), std::optional<QString>(c.warning));
    }
}

// Zero columns, a zero cell width and an empty image size each give nullopt. A 4096 by 4096 grid
// of 1 px cells on a 64 px image is also expected to give nullopt.
TEST(GridFitWarning, GridsWithoutCellsGiveNone) {
    EXPECT_EQ(gridFitWarning(QSize(64, 64), grid(64, 64, 0, 4)), std::nullopt);
    EXPECT_EQ(gridFitWarning(QSize(64, 64), grid(0, 64, 1, 1)), std::nullopt);
    EXPECT_EQ(gridFitWarning(QSize(), grid(64, 64, 1, 1)), std::nullopt);
    EXPECT_EQ(gridFitWarning(QSize(64, 64), grid(1, 1, 4096, 4096)), std::nullopt);
}

} // namespace
} // namespace tavrel
