// Figures drawn in two parts either side of an empty stripe down their middle (a climber seen
// from behind, legs apart, wings, two fists), in cells that touch or are parted by background,
// with and without padding, on a transparent or keyed background, upright and turned: each part
// taken for a frame is never sure, and where the parts hug the stripe or mirror each other, cells
// as wide as the whole figures (as tall, turned) are guessed or offered.
#include "guess_text.h"
#include "paired_figures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrel;
using namespace tavrel::test;

namespace {

std::vector<PairedFigures> pairedFigureSheets() {
    std::vector<PairedFigures> sheets;
    struct Layout {
        int offset;
        int spacing;
        FigureBackground background;
    };
    const Layout layouts[] = {{0, 0, FigureBackground::Transparent},
                              {2, 2, FigureBackground::Transparent},
                              {4, 2, FigureBackground::Keyed}};
    for (const FigureKind kind :
         {FigureKind::Climber, FigureKind::Strider, FigureKind::Wings, FigureKind::Fists}) {
        for (const auto& [width, height] : {std::pair(16, 24), std::pair(32, 48)}) {
            for (const int stripe : {1, 2, 4}) {
                for (const int pad : {0, 2}) {
                    // The stripe and padding leave each part a third of the figure or more.
                    if (3 * (stripe + 2 * pad) > width) {
                        continue;
                    }
                    for (const Layout& layout : layouts) {
                        for (const int columns : {2, 4}) {
                            for (const int rows : {1, 3}) {
                                for (const bool turned : {false, true}) {
                                    sheets.push_back({kind, width, height, columns, rows, stripe,
                                                      pad, pad, layout.offset, layout.spacing,
                                                      layout.background, turned});
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    return sheets;
}

/// Whether grid has as many cells as whole figures, as far apart, along the axis their parts lie
/// along (where the figures are padded, the pixels cannot tell padding from gaps).
bool wholeAlongTheParts(const PairedFigures& s, const GridParams& grid) {
    const GridParams whole = gridOf(s);
    return s.turned
               ? grid.rows == whole.rows && grid.frameHeight + grid.verticalSpacing ==
                                                whole.frameHeight + whole.verticalSpacing
               : grid.columns == whole.columns && grid.frameWidth + grid.horizontalSpacing ==
                                                      whole.frameWidth + whole.horizontalSpacing;
}

} // namespace

TEST(PairedFigures, OnlyTheWholeFiguresAreGuessedForSure) {
    for (const auto& s : pairedFigureSheets()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawPairedFigures(s));
        if (guess && guess->grid != gridOf(s)) {
            EXPECT_LE(guess->confidence, 0.75) << described(guess);
        }
    }
}

TEST(PairedFigures, PartsHuggingOrMirroringEachOtherMakeTheWholeFiguresGuessedOrOffered) {
    // Padding between the figures as wide as the stripe or wider, as figures centred in their
    // cells leave: the parts of a climber, a pair of wings or two fists each hug the stripe. (Two
    // figures alone, or a single row, are too few to tell.)
    for (const auto& s : pairedFigureSheets()) {
        if (s.kind == FigureKind::Strider || s.pad == 0 || s.columns < 4 || s.rows < 3) {
            continue;
        }
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawPairedFigures(s));
        EXPECT_TRUE(guess && (wholeAlongTheParts(s, guess->grid) ||
                              (guess->otherReading && wholeAlongTheParts(s, *guess->otherReading))))
            << described(guess);
    }
}
