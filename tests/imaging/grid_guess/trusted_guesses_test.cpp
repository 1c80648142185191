// Sheets a guess was sure of and wrong about: a guess above 0.8 is one the user takes at a
// glance, so on these it must be the cells a person reads, or say it is not sure.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrel;
using tavrel::test::described;
using tavrel::test::patternless;

namespace {

/// Confidence above this is a guess the user trusts without looking.
constexpr double kSure = 0.8;

/// Two by three 32 x 32 tiles of an ice wall split down its middle, laid out on magenta with a
/// margin of 7 and gaps of 3 across, 5 down: the tiles fill their cells edge to edge but for
/// a notch of background in the upper rows beside the split, so that each column of a tile holds
/// nearly as much ice as the next.
QImage splitIceWall() {
    QImage sheet(7 + 32 + 3 + 32 + 7, 7 + 3 * 32 + 2 * 5 + 7, QImage::Format_ARGB32);
    sheet.fill(qRgb(255, 0, 255));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            const int x0 = 7 + c * 35;
            const int y0 = 7 + r * 37;
            for (int v = 0; v < 32; ++v) {
                for (int u = 0; u < 32; ++u) {
                    // The notch: the last three columns of a left tile, the first two of a right
                    // one, in the first rows of the wall.
                    const bool notch = r < 2 && v < 10 + 8 * r && (c == 0 ? u >= 29 : u < 2);
                    if (!notch) {
                        const int grain = patternless(x0 + u, y0 + v) % 40;
                        sheet.setPixel(x0 + u, y0 + v, qRgb(90 + grain, 200 + grain / 2, 255));
                    }
                }
            }
        }
    }
    return sheet;
}

} // namespace

TEST(TrustedGuesses, FindsTheCellsWhereAWrongGuessWasSure) {
    const struct {
        const char* name;
        std::function<QImage()> draw;
        GridParams grid;
    } cases[] = {
        // Tiles filled edge to edge repeat at any shift that keeps their columns full: the
        // cells were once widened three pixels into the margin, for sure.
        {"an ice wall split down its middle on magenta", splitIceWall, {32, 32, 7, 7, 3, 5, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, c.grid) << described(guess);
    }
}
