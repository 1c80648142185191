// Sequences that grow over their frames or fade at the end of them (a building put up in
// stages, a plant growing, a fire catching and dying down, a spawn effect), one sequence
// through the sheet or one to a row, so that the sheet's first or last rows and columns hold
// little or nothing: a guess above four fifths is the layout drawn.
#include "growing_sequences.h"
#include "guess_text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;

namespace {

std::vector<GrowingSequence> growingSheets() {
    std::vector<GrowingSequence> sheets;
    const std::pair<int, int> counts[] = {{2, 2}, {3, 2}, {2, 3}, {8, 1}, {6, 2}, {8, 3}, {5, 4}};
    for (const Growth growth : {Growth::Building, Growth::Plant, Growth::Fire, Growth::Spawn}) {
        for (const int width : {16, 32, 48, 64, 128}) {
            for (const int height : {width, width * 3 / 2}) {
                for (const auto& [columns, rows] : counts) {
                    for (const bool rowByRow : {false, true}) {
                        if (rowByRow && rows == 1) {
                            continue;
                        }
                        for (const int spacing : {0, 2}) {
                            for (const BandGround ground :
                                 {BandGround::Transparent, BandGround::Keyed, BandGround::Dark}) {
                                sheets.push_back({growth, width, height, columns, rows, rowByRow,
                                                  spacing, ground});
                            }
                        }
                    }
                }
            }
        }
    }
    return sheets;
}

} // namespace

TEST(GrowingSequences, AGuessAboveFourFifthsIsTheLayoutDrawn) {
    for (const GrowingSequence& s : growingSheets()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawGrowingSequence(s));
        if (guess && guess->grid != gridOf(s)) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
        // "It may also be" never names the grid just guessed.
        if (guess && guess->otherReading) {
            EXPECT_NE(*guess->otherReading, guess->grid) << described(guess);
        }
    }
}
