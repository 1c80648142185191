// A strip of hex terrain tiles, each drawn point to point with the next, some cells left empty:
// the pieces of content between the empty stretches start and end on the tiles' borders.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <vector>

using namespace tavrel;
using tavrel::test::described;
using tavrel::test::patternless;

namespace {

struct HexStrip {
    const char* name;
    int tileWidth, tileHeight, tiles;
    std::vector<int> drawn; // the tiles holding a hex, the others left empty
    QColor background;      // transparent, or the flat colour keyed out by the game
};

/// The strip: each drawn tile holds a grassy hex whose left and right points touch the tile's
/// edges, with a river winding across it differently from tile to tile.
QImage drawStrip(const HexStrip& s) {
    QImage sheet(s.tileWidth * s.tiles, s.tileHeight, QImage::Format_ARGB32);
    sheet.fill(s.background);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int w = s.tileWidth;
    const int h = s.tileHeight;
    for (int t : s.drawn) {
        const int x = t * w;
        const QPolygon hex({QPoint(x, h / 2), QPoint(x + w / 4, 0), QPoint(x + w - 1 - w / 4, 0),
                            QPoint(x + w - 1, h / 2), QPoint(x + w - 1 - w / 4, h - 1),
                            QPoint(x + w / 4, h - 1)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170 + patternless(t, 1) % 30, 190, 90));
        p.drawPolygon(hex);
        p.setPen(QPen(QColor(80, 120, 200), 3));
        const int bend = patternless(t, 2) % (w / 2);
        p.drawLine(x + w / 4, 2, x + w / 4 + bend, h / 2);
        p.drawLine(x + w / 4 + bend, h / 2, x + w / 2, h - 3);
    }
    return sheet;
}

} // namespace

TEST(HexStrip, FindsTheTilesOfAStripWithEmptyCellsNotForSure) {
    const QColor black(0, 0, 0);
    const QColor none(Qt::transparent);
    const HexStrip cases[] = {
        {"bridges on black", 60, 50, 31, {0, 1, 3, 4, 12, 17, 27, 28, 29, 30}, black},
        {"bridges on transparency", 60, 50, 31, {0, 1, 3, 4, 12, 17, 27, 28, 29, 30}, none},
        {"small hexes, few drawn", 36, 32, 12, {0, 2, 3, 7, 11}, black},
        {"wide hexes, pairs", 72, 56, 16, {1, 2, 6, 9, 10, 14}, none},
    };
    for (const HexStrip& s : cases) {
        SCOPED_TRACE(s.name);
        const auto guess = guessGridFromPixels(drawStrip(s));
        if (!guess) {
            ADD_FAILURE() << "no guess";
            continue;
        }
        EXPECT_EQ(guess->grid,
                  (GridParams{double(s.tileWidth), double(s.tileHeight), 0, 0, 0, 0, s.tiles, 1}))
            << described(guess);
        EXPECT_LE(guess->confidence, 0.75) << described(guess);
    }
}
