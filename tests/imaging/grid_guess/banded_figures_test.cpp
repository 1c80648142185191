// Figures that leave a band of background inside every cell: along the bottom, along the top
// (figures standing on the cell's bottom), along both, or figures of different heights standing
// on the bottom; in cells that touch or are parted by background, on transparency, a keyed
// colour or an opaque dark ground. The band is part of the cell, not a gap between cells: a
// guess above four fifths is the layout drawn.
#include "banded_figures.h"
#include "guess_text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;

namespace {

std::vector<BandedFigures> bandedSheets() {
    std::vector<BandedFigures> sheets;
    const std::pair<int, int> counts[] = {{2, 2}, {3, 2}, {2, 3}, {4, 1}, {6, 2}, {8, 3}, {5, 4}};
    for (const int width : {16, 24, 32, 48, 64, 96, 128}) {
        for (const int height : {width, width * 3 / 2}) {
            for (const auto& [columns, rows] : counts) {
                for (const Band band : {Band::Bottom, Band::Top, Band::Both, Band::Ragged}) {
                    for (const int spacing : {0, 2}) {
                        for (const BandGround ground :
                             {BandGround::Transparent, BandGround::Keyed, BandGround::Dark}) {
                            sheets.push_back(
                                {width, height, columns, rows, band, height / 3, spacing, ground});
                        }
                    }
                }
            }
        }
    }
    return sheets;
}

} // namespace

TEST(BandedFigures, AGuessAboveFourFifthsIsTheLayoutDrawn) {
    for (const BandedFigures& s : bandedSheets()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawBandedFigures(s));
        if (guess && guess->grid != gridOf(s)) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
    }
}
