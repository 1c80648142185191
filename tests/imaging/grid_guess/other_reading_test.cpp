/*
 * Checks that guessGridFromPixels, given padded frames in cells tiling the sheet, takes the tiling
 * cells and names as its other reading the smaller frames with gaps of two paddings inside a
 * margin of one; where frames reach their cells' edges or the margin is wider than the gaps, no
 * other reading is named. A second test checks that pixelGridMessage follows the guess with that
 * reading.
 */
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

using namespace tavrel;
using namespace tavrel::test;

// Padded frames in cells that tile the sheet are, pixel for pixel, smaller frames parted by
// gaps as wide as two paddings, inside a margin of one: the guess takes the cells that tile the
// sheet and names the other reading.
TEST(GuessGridFromPixels, NamesTheOtherReadingOfPaddedCells) {
    using B = Background;
    using S = Sprite;
    // Each case holds the sheet drawn, the grid the guess must take, and the other reading it must
    // name, or nullopt where none.
    const struct {
        SheetLayout layout;
        GridParams found;
        // In the first case, 64 = 58 + 2 × 3: a padding of 3 gives an offset of 3 and spacing of
        // 6.
        std::optional<GridParams> other;
    } cases[] = {
        {{"padded cells tiling the sheet", 4, 4, 64, 48, 0, 0, 0, 0, 0, 0, B::Solid, S::Padded, 0},
         {64, 48, 0, 0, 0, 0, 4, 4},
         GridParams{58, 42, 3, 3, 6, 6, 4, 4}},
        {{"padded frames along a strip", 14, 1, 36, 57, 0, 0, 0, 0, 0, 0, B::Transparent, S::Padded,
          0},
         {36, 57, 0, 0, 0, 0, 14, 1},
         GridParams{30, 57, 3, 0, 6, 0, 14, 1}},
        {{"frames parted by gaps inside margins of half a gap", 5, 3, 30, 20, 2, 3, 4, 6, 2, 3,
          B::Transparent, S::Touching, 0},
         {34, 26, 0, 0, 0, 0, 5, 3},
         GridParams{30, 20, 2, 3, 4, 6, 5, 3}},
        {{"frames reaching their cells' edges", 4, 3, 32, 32, 0, 0, 0, 0, 0, 0, B::Transparent,
          S::Touching, 0},
         {32, 32, 0, 0, 0, 0, 4, 3},
         std::nullopt},
        {{"margin wider than the gaps", 6, 3, 48, 40, 5, 6, 3, 9, 5, 6, B::Solid, S::Touching, 0},
         {48, 40, 5, 6, 3, 9, 6, 3},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout.name);
        const auto guess = guessGridFromPixels(drawSheet(c.layout));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, c.found);
        // The message shows both readings when the expectation fails.
        EXPECT_EQ(guess->otherReading, c.other) << pixelGridMessage(*guess).toStdString();
    }
}

TEST(GuessGridFromPixels, MessageNamesTheOtherReading) {
    PixelGridGuess guess;
    guess.grid = {64, 48, 0, 0, 0, 0, 4, 4};
    guess.confidence = 0.9;
    guess.otherReading = GridParams{58, 42, 3, 3, 6, 6, 4, 4};
    // A confidence of 0.9 prints as "90 %", and the other reading follows as a second sentence.
    EXPECT_EQ(pixelGridMessage(guess),
              QStringLiteral("Detected from pixels: 4 x 4 cells of 64x48, offset 0,0, spacing "
                             "0,0 (confidence 90 %). It may also be 4 x 4 cells of 58x42, offset "
                             "3,3, spacing 6,6."));
}
