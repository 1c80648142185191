// Sheets of small opaque tiles drawn edge to edge with no background at all: the glyphs of a
// text-mode font on black, terrain textures, and many tiles black or nearly so, as a tileset for
// a game drawn in letters is. A guess above four fifths is the layout drawn.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;

namespace {

enum class TileKind {
    Glyph,   // a coloured glyph on black, its strokes one pixel wide, away from the tile's edge
    Texture, // every pixel drawn, in a grain and colour that differ from tile to tile
    Mixed,   // glyphs, textures and black tiles together
};

struct OpaqueSheet {
    TileKind kind;
    int side;
    int columns;
    int rows;
    int blackShare; // of each ten tiles, how many are black or nearly so
};

QRgb pixelOf(const OpaqueSheet& s, int i, int x, int y) {
    const unsigned bits = static_cast<unsigned>(i + 1) * 2654435761U;
    const int n = s.side;
    if (static_cast<int>(bits >> 20 & 15U) % 10 < s.blackShare) {
        // Black, or black with a few dark pixels.
        const bool speck = i % 3 == 0 && (x * 5 + y * 3 + i) % 17 == 0;
        return speck ? qRgb(24, 24, 30) : qRgb(0, 0, 0);
    }
    TileKind kind = s.kind;
    if (kind == TileKind::Mixed) {
        kind = (bits >> 7 & 1U) != 0 ? TileKind::Glyph : TileKind::Texture;
    }
    if (kind == TileKind::Texture) {
        const int grain = static_cast<int>((x * 7 + y * 13 + (x * y) % 5 + i * 5) % 40);
        return qRgb(50 + grain + 17 * (i % 5), 90 + grain + 9 * (i % 7), 30 + grain + 40 * (i % 3));
    }
    const int lo = 1;
    const int hi = n - 2;
    const bool drawn = ((bits >> 3 & 1U) != 0 && x == lo && y >= lo && y <= hi) ||
                       ((bits >> 5 & 1U) != 0 && x == hi && y >= lo && y <= hi) ||
                       ((bits >> 9 & 1U) != 0 && y == lo && x >= lo && x <= hi) ||
                       ((bits >> 11 & 1U) != 0 && y == n / 2 && x >= lo && x <= hi) ||
                       ((bits >> 13 & 1U) != 0 && y == hi && x >= lo && x <= hi) ||
                       ((bits >> 15 & 1U) != 0 && x == y && x >= lo && x <= hi) ||
                       (x == n / 2 && y >= n / 3 && y <= hi);
    if (!drawn) {
        return qRgb(0, 0, 0);
    }
    return qRgb(120 + 40 * (i % 4), 100 + 50 * (i % 3), 80 + 35 * (i % 5));
}

QImage drawOpaqueSheet(const OpaqueSheet& s) {
    QImage sheet(s.columns * s.side, s.rows * s.side, QImage::Format_ARGB32);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const int i = r * s.columns + c;
            for (int y = 0; y < s.side; ++y) {
                for (int x = 0; x < s.side; ++x) {
                    sheet.setPixel(c * s.side + x, r * s.side + y, pixelOf(s, i, x, y));
                }
            }
        }
    }
    return sheet;
}

GridParams drawnGrid(const OpaqueSheet& s) {
    const auto side = static_cast<double>(s.side);
    return {side, side, 0, 0, 0, 0, s.columns, s.rows};
}

std::string nameOf(const OpaqueSheet& s) {
    const char* kinds[] = {"glyphs", "textures", "mixed"};
    return std::to_string(s.columns) + " x " + std::to_string(s.rows) + " " +
           kinds[static_cast<int>(s.kind)] + " of " + std::to_string(s.side) + ", " +
           std::to_string(s.blackShare) + "/10 black";
}

std::vector<OpaqueSheet> opaqueSheets() {
    std::vector<OpaqueSheet> sheets;
    for (const TileKind kind : {TileKind::Glyph, TileKind::Texture, TileKind::Mixed}) {
        for (const int side : {8, 10, 12, 16}) {
            for (const auto& [columns, rows] :
                 {std::pair(16, 16), std::pair(16, 4), std::pair(10, 10), std::pair(32, 8)}) {
                for (const int black : {0, 3, 6}) {
                    sheets.push_back({kind, side, columns, rows, black});
                }
            }
        }
    }
    return sheets;
}

} // namespace

TEST(OpaqueSmallTiles, AGuessAboveFourFifthsIsTheLayoutDrawn) {
    for (const OpaqueSheet& s : opaqueSheets()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawOpaqueSheet(s));
        if (guess && guess->grid != drawnGrid(s)) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
    }
}
