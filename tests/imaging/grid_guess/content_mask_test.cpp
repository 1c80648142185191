#include "imaging/grid_guess/pixel_grid_guess.h"
#include "support/glance_sheets.h"

#include <gtest/gtest.h>

using namespace tavrel;

// Margins and gaps keyed in one flat colour around transparent cells: the key colour parts the
// cells, however far the figures keep from the cells' edges.
TEST(GuessGridFromPixels, ReadsCellsBetweenMarginsAndGapsOfAKeyColour) {
    for (const int pad : {0, 2, 5}) {
        SCOPED_TRACE(pad);
        const auto guess = guessGridFromPixels(tavrel::testing::magentaKeyedSheet(pad));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, (GridParams{24, 24, 4, 4, 2, 2, 5, 3}))
            << pixelGridMessage(*guess).toStdString();
        EXPECT_GT(guess->confidence, 0.8);
    }
}
