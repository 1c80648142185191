// Two kinds of sheet a guess was sure of and wrong on: a picture beside its mask, whose mask keeps
// a pixel off its cell's edges, laid out anew with margins alike at both ends; and tiles holding a
// pattern of small dots, which look like a grid of dot-sized cells.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;

namespace {

struct MaskedPicture {
    int width, height; // of each of the two cells
    int margin, gap;   // the margin, alike on all sides, and the gap between the cells
    bool keyed;        // margin and gap a flat colour rather than transparent
};

/// Whether x, y of a w x h cell lies in a shield: straight sides, a flat top and a rounded point.
bool inShield(int w, int h, int x, int y) {
    const double dx = (x - (w - 1) / 2.0) / (w / 2.0);
    const double dy = static_cast<double>(y - h / 2) / (h - h / 2);
    return y < h / 2 || dx * dx + dy * dy <= 1.0;
}

/// A shield drawn to the edges of the first cell, and beside it its mask, a pixel inside its
/// cell on both sides and at the bottom, as the mask of a picture with an outline is.
QImage drawMaskedPicture(const MaskedPicture& s) {
    const int width = 2 * s.margin + 2 * s.width + s.gap;
    const int height = 2 * s.margin + s.height;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(s.keyed ? qRgb(40, 48, 64) : qRgba(0, 0, 0, 0));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (inShield(s.width, s.height, x, y)) {
                const bool outline = !inShield(s.width, s.height, x - 1, y) ||
                                     !inShield(s.width, s.height, x + 1, y) || x == 0 ||
                                     x == s.width - 1 || y == 0 || y == s.height - 1;
                sheet.setPixel(s.margin + x, s.margin + y,
                               outline ? qRgb(0, 0, 0) : qRgb(200 - x, 180, 120 + y));
            }
            if (x > 0 && x < s.width - 1 && y < s.height - 1 &&
                inShield(s.width - 2, s.height - 1, x - 1, y)) {
                sheet.setPixel(s.margin + s.width + s.gap + x, s.margin + y, qRgb(255, 255, 255));
            }
        }
    }
    return sheet;
}

bool drawnLayout(const MaskedPicture& s, const GridParams& grid) {
    return grid.frameWidth == s.width && grid.frameHeight == s.height && grid.columns == 2 &&
           grid.rows == 1 && grid.sheetOffsetX == s.margin && grid.sheetOffsetY == s.margin &&
           grid.horizontalSpacing == s.gap;
}

std::string nameOf(const MaskedPicture& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + ", margin " +
           std::to_string(s.margin) + ", gap " + std::to_string(s.gap) + (s.keyed ? ", keyed" : "");
}

std::vector<MaskedPicture> maskedPictures() {
    std::vector<MaskedPicture> sheets;
    for (const auto& [w, h] : {std::pair(8, 8), std::pair(11, 14), std::pair(20, 24),
                               std::pair(31, 36), std::pair(30, 30)}) {
        for (const auto& [margin, gap] : {std::pair(0, 0), std::pair(5, 4), std::pair(7, 3),
                                          std::pair(8, 5), std::pair(4, 2)}) {
            // Without a margin, no flat colour around the cells tells the background.
            for (const bool keyed : {false, true}) {
                if (margin > 0 || !keyed) {
                    sheets.push_back({w, h, margin, gap, keyed});
                }
            }
        }
    }
    return sheets;
}

/// A figure (a shield) and its white mask in two squares of side pixels side by side (or one
/// above the other), neither reaching its square's edges: the figure keeps inset pixels off the
/// sides and more off the top, as a standing figure does.
QImage drawFigureAndMaskInSquares(int side, int inset, bool sideBySide) {
    QImage sheet(sideBySide ? 2 * side : side, sideBySide ? side : 2 * side, QImage::Format_ARGB32);
    sheet.fill(qRgba(0, 0, 0, 0));
    const int w = side - 2 * inset;
    const int h = side - 3 * inset;
    for (int k = 0; k < 2; ++k) {
        const int x0 = (sideBySide ? k * side : 0) + inset;
        const int y0 = (sideBySide ? 0 : k * side) + 2 * inset;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (inShield(w, h, x, y)) {
                    sheet.setPixel(x0 + x, y0 + y,
                                   k == 0 ? qRgb(90 + x, 60, 30 + y) : qRgb(255, 255, 255));
                }
            }
        }
    }
    return sheet;
}

struct DotTiles {
    int tile;          // side of each square tile
    int columns, rows; // of tiles
    int dot;           // side of each dot
};

/// Tiles each holding three by three dots a third of the tile apart, a darker red in every other
/// tile, as a floor sensor's pictures are drawn: the dots alone repeat at nearly one pitch across
/// the whole sheet, a pixel off where one tile meets the next.
QImage drawDotTiles(const DotTiles& s) {
    QImage sheet(s.columns * s.tile, s.rows * s.tile, QImage::Format_ARGB32);
    sheet.fill(qRgba(0, 0, 0, 0));
    const int step = (s.tile + 1) / 3;
    const int lead = (s.tile - 2 * step - s.dot) / 2;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const QRgb red = (r + c) % 2 ? qRgb(230, 20, 20) : qRgb(120, 0, 0);
            for (int v = 0; v < 3; ++v) {
                for (int u = 0; u < 3; ++u) {
                    for (int y = 0; y < s.dot; ++y) {
                        for (int x = 0; x < s.dot; ++x) {
                            const bool corner =
                                (x == 0 || x == s.dot - 1) && (y == 0 || y == s.dot - 1);
                            sheet.setPixel(c * s.tile + lead + u * step + x,
                                           r * s.tile + lead + v * step + y,
                                           corner ? qRgba(60, 0, 0, 60) : red);
                        }
                    }
                }
            }
        }
    }
    return sheet;
}

} // namespace

TEST(PicturesAndMasks, APictureBesideItsMaskIsFoundWithMarginsAlikeAndASureGuessIsTheLayout) {
    // The mask shows neither edge of its cell: margins alike at both ends place it, or the halves
    // of the sheet where there are none.
    for (const MaskedPicture& s : maskedPictures()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawMaskedPicture(s));
        EXPECT_TRUE(guess && drawnLayout(s, guess->grid)) << described(guess);
        if (guess && !drawnLayout(s, guess->grid)) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
    }
}

TEST(PicturesAndMasks, AFigureAndItsMaskEachInItsSquareAreTheSquares) {
    for (const int side : {32, 40, 48, 80}) {
        for (const int inset : {1, 3, 5}) {
            for (const bool sideBySide : {true, false}) {
                SCOPED_TRACE(std::to_string(side) + (sideBySide ? " side by side" : " stacked") +
                             ", inset " + std::to_string(inset));
                const auto guess =
                    guessGridFromPixels(drawFigureAndMaskInSquares(side, inset, sideBySide));
                ASSERT_TRUE(guess) << described(guess);
                EXPECT_EQ(guess->grid.frameWidth, side) << described(guess);
                EXPECT_EQ(guess->grid.frameHeight, side) << described(guess);
                EXPECT_EQ(guess->grid.columns * guess->grid.rows, 2) << described(guess);
            }
        }
    }
}

TEST(PicturesAndMasks, DotsOfAPatternAreNeverSureCells) {
    for (const DotTiles& s :
         {DotTiles{32, 1, 2, 6}, DotTiles{32, 2, 1, 6}, DotTiles{32, 2, 2, 5},
          DotTiles{40, 1, 2, 7}, DotTiles{28, 1, 3, 5}, DotTiles{20, 3, 1, 4}}) {
        SCOPED_TRACE(std::to_string(s.columns) + " x " + std::to_string(s.rows) + " tiles of " +
                     std::to_string(s.tile) + ", dots of " + std::to_string(s.dot));
        const auto guess = guessGridFromPixels(drawDotTiles(s));
        if (guess && guess->grid.frameWidth < s.tile) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
    }
}
