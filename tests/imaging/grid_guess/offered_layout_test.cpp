// Sheets where the guess cannot be sure and takes another grid than the one drawn: the band of
// background short figures leave in their cells read as gaps or cut into strips, two rows read as
// one of tall cells or as squares, frames grown from a dot read as fewer cells or cut into strips.
// The reading offered beside the guess is then the layout drawn, so that one click applies it.
#include "banded_figures.h"
#include "growing_sequences.h"
#include "guess_text.h"

#include <gtest/gtest.h>

#include <tuple>
#include <variant>

using namespace tavrel;
using namespace tavrel::test;

namespace {

using Sheet = std::variant<BandedFigures, GrowingSequence>;

QImage drawSheetOf(const BandedFigures& s) {
    return drawBandedFigures(s);
}

QImage drawSheetOf(const GrowingSequence& s) {
    return drawGrowingSequence(s);
}

const Sheet kSheets[] = {
    // Padded figures with the band along the bottom read as gaps: the tiles across the sheet
    // were offered.
    BandedFigures{24, 36, 2, 3, Band::Bottom, 12, 2, BandGround::Transparent},
    BandedFigures{32, 32, 3, 2, Band::Both, 10, 2, BandGround::Keyed},
    // Tiles over the band guessed: the cells between the bands were offered.
    BandedFigures{32, 32, 6, 2, Band::Bottom, 10, 2, BandGround::Dark},
    // Figures of different heights: squares guessed down the sheet, or one row of tall cells.
    BandedFigures{32, 48, 3, 2, Band::Ragged, 16, 2, BandGround::Keyed},
    BandedFigures{48, 48, 3, 2, Band::Ragged, 16, 2, BandGround::Transparent},
    // Touching cells of figures with bands above and below cut into strips of the figures.
    BandedFigures{48, 48, 3, 2, Band::Both, 16, 0, BandGround::Transparent},
    BandedFigures{48, 72, 6, 2, Band::Both, 24, 0, BandGround::Dark},
    // A single row of figures standing on the cells' bottom read as strips of them.
    BandedFigures{32, 48, 4, 1, Band::Top, 16, 2, BandGround::Keyed},
    // A building put up row by row, its frames cut into narrow strips of scaffolding.
    GrowingSequence{Growth::Building, 128, 128, 3, 2, true, 0, BandGround::Transparent},
    // A sequence through the sheet whose first row holds only a seed, a foundation or a spark.
    GrowingSequence{Growth::Plant, 32, 32, 6, 2, false, 2, BandGround::Keyed},
    GrowingSequence{Growth::Building, 48, 72, 2, 2, false, 2, BandGround::Keyed},
    GrowingSequence{Growth::Building, 64, 96, 6, 2, false, 2, BandGround::Keyed},
    GrowingSequence{Growth::Fire, 48, 48, 8, 3, false, 2, BandGround::Dark},
    // Rows of a plant read as halves of frames twice as tall.
    GrowingSequence{Growth::Plant, 48, 48, 5, 4, false, 2, BandGround::Transparent},
};

} // namespace

TEST(OfferedLayout, WhereTheGuessIsNotTheLayoutDrawnItIsTheOtherReading) {
    for (const Sheet& sheet : kSheets) {
        const auto [name, image, drawn] = std::visit(
            [](const auto& s) { return std::tuple(nameOf(s), drawSheetOf(s), gridOf(s)); }, sheet);
        SCOPED_TRACE(name);
        const auto guess = guessGridFromPixels(image);
        ASSERT_TRUE(guess);
        if (guess->grid != drawn) {
            EXPECT_LE(guess->confidence, 0.8);
            EXPECT_TRUE(guess->otherReading && *guess->otherReading == drawn) << described(guess);
        }
    }
}
