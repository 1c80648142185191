// Padded tiles against smaller cells with wider gaps: where every tile leaves the same lines
// empty at its two ends, the pixels are those of cells laid out with margins and gaps, and only
// the sheet's margins can tell them apart. A guess of one is sure only where they do.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>

using namespace tavrel;
using namespace tavrel::test;

namespace {

struct Layout {
    const char* name;
    int columns, rows;
    int cell;        // frame width and height
    int lead, trail; // background before and after each frame inside its tile
    bool tiles;      // true: padded tiles of cell + lead + trail; false: cells at margin lead and
                     // gaps lead + trail, with a trailing margin of trail
    bool asTiles;    // the sheet is drawn as padded tiles...
    bool asCells;    // ...and as laid-out cells
};

QImage drawLayout(const Layout& l) {
    const int pitch = l.cell + l.lead + l.trail;
    QImage sheet(l.columns * pitch, l.rows * pitch, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int r = 0; r < l.rows; ++r) {
        for (int c = 0; c < l.columns; ++c) {
            // A plate reaching every side of its frame, with a notch that moves along the row.
            const int i = r * l.columns + c;
            const int x = c * pitch + l.lead;
            const int y = r * pitch + l.lead;
            QPainter p(&sheet);
            p.fillRect(x, y, l.cell, l.cell, QColor(40 + 20 * (i % 6), 140, 90));
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(x + 3 + i % 5 * l.cell / 8, y + l.cell / 3, l.cell / 5, l.cell / 4,
                       Qt::transparent);
        }
    }
    return sheet;
}

GridParams gridOf(const Layout& l) {
    const int pitch = l.cell + l.lead + l.trail;
    if (l.tiles) {
        return {double(pitch), double(pitch), 0, 0, 0, 0, l.columns, l.rows};
    }
    return {double(l.cell),           double(l.cell),           double(l.lead), double(l.lead),
            double(l.lead + l.trail), double(l.lead + l.trail), l.columns,      l.rows};
}

} // namespace

TEST(PaddedOrGapped, AGuessIsSureOnlyWhereTheMarginsOrTheSizesTellTheLayouts) {
    // Where both layouts are drawn, the pixels are the same: whichever is guessed is not sure.
    // Padding unlike at a tile's two sides leaves margins no layout has, and frames far more
    // often have sides a multiple of 8 pixels: there one layout is the likelier.
    const Layout layouts[] = {
        {"1 before and after, 30-px tiles", 8, 2, 28, 1, 1, false, true, true},
        {"3 before and after, 46-px tiles", 4, 4, 40, 3, 3, false, true, true},
        {"1 before, 2 after, 33-px tiles", 5, 3, 30, 1, 2, false, true, true},
        {"2 before and after, 32-px tiles", 6, 4, 28, 2, 2, false, true, false},
        {"1 before, 3 after, 28-px tiles", 6, 2, 24, 1, 3, false, true, false},
        {"none before, 2 after, 32-px tiles", 8, 2, 30, 0, 2, false, true, false},
        {"32-px cells, margin 1, gaps 2", 8, 3, 32, 1, 1, false, false, true},
    };
    for (Layout l : layouts) {
        for (const bool tiles : {true, false}) {
            if (!(tiles ? l.asTiles : l.asCells)) {
                continue;
            }
            l.tiles = tiles;
            SCOPED_TRACE(std::string(l.name) + (tiles ? ", tiles" : ", gapped cells"));
            const auto guess = guessGridFromPixels(drawLayout(l));
            ASSERT_TRUE(guess.has_value());
            ASSERT_TRUE(guess->otherReading.has_value()) << described(guess);
            if (guess->grid != gridOf(l)) {
                EXPECT_LE(guess->confidence, 0.75) << described(guess);
                EXPECT_EQ(*guess->otherReading, gridOf(l)) << described(guess);
            } else if (!(l.asTiles && l.asCells)) {
                EXPECT_GT(guess->confidence, 0.8) << described(guess);
            }
        }
    }
}
