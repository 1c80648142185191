// Atlases of sprites one to a tile, as a game packs its items: the sprites are small and
// unlike, sit anywhere in their tiles, and leave no gap that runs across the whole sheet.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tavrel;
using namespace tavrel::test;

namespace {

/// columns x rows tiles of tile pixels on transparency, an item in each but the few left
/// empty: a blob, a box or a stick of a size and place of its own, in a colour of its own. Two
/// neighbouring tiles of the second row hold one wall together, and a stick in the first tile
/// reaches a pixel past it, as items packed tightly do.
QImage itemAtlas(int columns, int rows, int tile) {
    QImage sheet(columns * tile, rows * tile, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int k = r * columns + c;
            if (patternless(k, 3) % 7 == 0 || (r == 1 && (c == 4 || c == 5))) {
                continue; // left empty, or the wall's
            }
            const int w = tile / 4 + patternless(k, 1) % (tile / 2);
            const int h = tile / 4 + patternless(k, 2) % (tile / 2);
            const int x = c * tile + 1 + patternless(k, 4) % (tile - w - 1);
            const int y = r * tile + 1 + patternless(k, 5) % (tile - h - 1);
            const QColor colour(patternless(k, 6), patternless(k, 7), patternless(k, 8));
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            switch (patternless(k, 9) % 3) {
            case 0:
                p.drawEllipse(QRect(x, y, w, h));
                break;
            case 1:
                p.drawRect(QRect(x, y, w, h));
                break;
            default:
                p.setPen(QPen(colour, 3));
                p.drawLine(x, y + h, x + w, y);
                break;
            }
        }
    }
    // The wall across two tiles, and a stick reaching past its tile.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 60, 50));
    p.drawRect(QRect(4 * tile + tile / 8, tile + tile / 4, 2 * tile - tile / 4, tile / 2));
    p.setPen(QPen(QColor(110, 70, 30), 3));
    p.drawLine(2, tile - 3, tile, 4);
    return sheet;
}

} // namespace

TEST(AtlasTiles, FindsTheTilesWhoseBordersTheItemsKeepOffNotForSure) {
    const struct {
        const char* name;
        int columns, rows, tile;
    } cases[] = {
        {"three rows of sixteen 32-pixel tiles", 16, 3, 32},
        {"many rows of 20-pixel tiles", 16, 12, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(itemAtlas(c.columns, c.rows, c.tile));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid,
                  (GridParams{double(c.tile), double(c.tile), 0, 0, 0, 0, c.columns, c.rows}))
            << described(guess);
        EXPECT_LE(guess->confidence, 0.75) << described(guess);
    }
}
