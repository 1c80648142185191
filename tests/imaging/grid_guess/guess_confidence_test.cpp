#include "imaging/grid_guess/pixel_grid_guess.h"
#include "support/glance_sheets.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tavrel;

TEST(GuessGridFromPixels, IsNeverSureWhereThePixelsHideTheCellEdges) {
    // One row of frames with a margin beside it; above and below the frames the background is
    // uneven, so it may be margin or padding inside the cells.
    QImage strip(4 + 6 * 30 + 4, 40, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setPen(Qt::NoPen);
    for (int c = 0; c < 6; ++c) {
        p.setBrush(QColor::fromHsv(c * 50, 200, 200));
        p.drawEllipse(QRect(4 + c * 30, 12, 30, 26));
    }
    p.end();
    const auto guess = guessGridFromPixels(strip);
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(guess->grid.columns, 6);
    EXPECT_LE(guess->confidence, 0.8);
}

// Frames fill a grid in one order and leave the cells after the last frame empty: the cells
// left over are no evidence against the grid, down the columns as along the rows.
TEST(GuessGridFromPixels, FindsGridsWhoseLastColumnIsPartlyFilled) {
    for (const int filled : {1, 3, 6, 15}) {
        SCOPED_TRACE(filled);
        const auto guess = guessGridFromPixels(tavrel::testing::partlyFilledTwoColumnStrip(filled));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, (GridParams{32, 32, 0, 0, 0, 0, 2, 16}))
            << pixelGridMessage(*guess).toStdString();
    }
}
