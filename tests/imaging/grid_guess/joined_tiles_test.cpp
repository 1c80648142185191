// Terrain tiles that join their neighbours seamlessly: no background parts them, only the edges
// of the ground drawn in them keep to their borders.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace tavrel;
using tavrel::test::described;
using tavrel::test::patternless;

namespace {

/// A block of ground tiles: column, row, tiles across and down, dark or light earth.
struct GroundBlock {
    int c, r, w, h;
    bool dark;
};

/// 8 x 8 terrain tiles of tile x tile pixels on transparency, as a map editor's tileset holds
/// them: blocks of earth one to four tiles large, light or dark, grained without a pattern,
/// with round corners, a jagged band of grass along the top and pebbles here and there. The
/// ground runs on across the tiles of a block; nothing but the blocks' edges, which keep to the
/// tiles' borders, shows the tiles.
QImage terrainTiles(int tile) {
    constexpr GroundBlock blocks[] = {
        {0, 0, 3, 2, false}, {3, 0, 1, 1, true}, {4, 0, 2, 3, true},  {6, 0, 2, 1, false},
        {6, 1, 1, 1, false}, {0, 2, 2, 3, true}, {2, 3, 3, 2, false}, {5, 4, 3, 3, true},
        {0, 6, 4, 2, false}, {4, 7, 1, 1, true}, {6, 2, 2, 2, false},
    };
    QImage sheet(8 * tile, 8 * tile, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    const int round = tile / 4;
    for (const GroundBlock& b : blocks) {
        const int w = b.w * tile;
        const int h = b.h * tile;
        for (int v = 0; v < h; ++v) {
            for (int u = 0; u < w; ++u) {
                const int du = std::max({0, round - u, u - (w - 1 - round)});
                const int dv = std::max({0, round - v, v - (h - 1 - round)});
                if (du * du + dv * dv > round * round) {
                    continue; // outside the round corner
                }
                const int x = b.c * tile + u;
                const int y = b.r * tile + v;
                const int grain = patternless(x, y) % 13 - 6;
                QRgb colour =
                    b.dark ? qRgb(90 + grain, 60 + grain, 30) : qRgb(180 + grain, 120 + grain, 60);
                if (v < tile / 8 + patternless(x, b.r) % 3) {
                    colour = qRgb(100, 200 + grain, 50);
                }
                sheet.setPixel(x, y, colour);
            }
        }
        QPainter p(&sheet);
        for (int k = 0; k < b.w * b.h; ++k) {
            p.fillRect(b.c * tile + tile / 4 + patternless(k, b.c) % (w - tile / 2),
                       b.r * tile + tile / 4 + patternless(b.r, k) % (h - tile / 2), 3, 2,
                       QColor(230, 230, 210));
        }
    }
    return sheet;
}

/// A 256 x 256 picture of a house under a tree: a single picture whose sides are a power of
/// two.
QImage houseUnderATree() {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 190, 160));
    p.drawRect(37, 121, 115, 97);
    p.setBrush(QColor(150, 40, 30));
    p.drawPolygon(QPolygon({QPoint(27, 123), QPoint(95, 61), QPoint(163, 123)}));
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(83, 165, 23, 53);
    p.drawRect(197, 131, 13, 91);
    p.setBrush(QColor(40, 140, 50));
    p.drawEllipse(QRect(161, 43, 83, 101));
    return image;
}

/// Columns of square ground tiles stacked on each other, the ground running on from tile to tile
/// down each column: four columns of three 32 x 32 tiles, parted by a gap of 6 and with a margin
/// of 9 above and below, or touching with no margin. Each column is grained alike, its pebbles
/// strewn without a pattern. With a rounded top, the ground's crest arches over the top tile,
/// leaving its first 6 lines empty in the middle and more towards its sides.
QImage stackedGroundTiles(bool laidOut, bool roundedTop = false) {
    constexpr int tile = 32;
    constexpr int columns = 4;
    constexpr int stack = 3;
    const int gap = laidOut ? 6 : 0;
    const int margin = laidOut ? 9 : 0;
    QImage sheet(columns * tile + (columns - 1) * gap, stack * tile + 2 * margin,
                 QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int c = 0; c < columns; ++c) {
        const int left = c * (tile + gap);
        for (int v = 0; v < stack * tile; ++v) {
            for (int u = 0; u < tile; ++u) {
                if (roundedTop && v < 6 + (u - 16) * (u - 16) / 24) {
                    continue;
                }
                const int grain = patternless(u, v) % 13 - 6;
                sheet.setPixel(left + u, margin + v,
                               qRgb(120 + grain + 3 * (v % 9), 90 + grain, 50 + u % 5));
            }
        }
        QPainter p(&sheet);
        for (int k = 0; k < 9; ++k) {
            p.fillRect(left + 3 + patternless(k, 1) % (tile - 8),
                       margin + 3 + patternless(1, k) % (stack * tile - 8), 4, 3,
                       QColor(200, 200, 190));
        }
    }
    return sheet;
}

} // namespace

TEST(JoinedTiles, ReadsOneRowOfLongCellsAsSquareTilesStackedNotForSure) {
    // Each column may as well be one tall frame as square tiles stacked, joined seamlessly:
    // where the content spans a whole number of squares, the squares are guessed and the tall
    // cells offered; whatever is guessed is never sure. Turned a quarter, the same holds for one
    // column of cells more than twice as wide as tall.
    for (const auto& [laidOut, roundedTop] :
         {std::pair(true, false), std::pair(false, false), std::pair(true, true)}) {
        SCOPED_TRACE(laidOut ? "gaps between the columns, margins above and below" : "touching");
        // The crest leaves the top tiles' first lines empty: the margins alike above and below
        // the squares still place them.
        SCOPED_TRACE(roundedTop ? "rounded top" : "flat top");
        const QImage sheet = stackedGroundTiles(laidOut, roundedTop);
        const double margin = laidOut ? 9.0 : 0.0;
        const double gap = laidOut ? 6.0 : 0.0;
        const struct {
            const char* name;
            QImage sheet;
            GridParams tiles;
        } turns[] = {
            {"upright", sheet, {32, 32, 0, margin, gap, 0, 4, 3}},
            {"turned",
             sheet.transformed(QTransform().rotate(90)),
             {32, 32, margin, 0, 0, gap, 3, 4}},
        };
        for (const auto& t : turns) {
            SCOPED_TRACE(t.name);
            const auto guess = guessGridFromPixels(t.sheet);
            if (laidOut) {
                ASSERT_TRUE(guess.has_value());
                EXPECT_EQ(guess->grid, t.tiles) << described(guess);
                EXPECT_TRUE(guess->otherReading.has_value()) << described(guess);
            }
            if (guess) {
                EXPECT_LE(guess->confidence, 0.75) << described(guess);
            }
        }
    }
}

TEST(JoinedTiles, FindsTerrainTilesByTheEdgesAlongTheirBordersNotForSure) {
    for (const int tile : {32, 64}) {
        SCOPED_TRACE(tile);
        const auto guess = guessGridFromPixels(terrainTiles(tile));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, (GridParams{double(tile), double(tile), 0, 0, 0, 0, 8, 8}))
            << pixelGridMessage(*guess).toStdString();
        EXPECT_LE(guess->confidence, 0.75);
    }
}

TEST(JoinedTiles, DeclinesASinglePictureWhoseSidesArePowersOfTwo) {
    const auto guess = guessGridFromPixels(houseUnderATree());
    EXPECT_FALSE(guess.has_value()) << pixelGridMessage(*guess).toStdString();
}
