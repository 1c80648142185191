// Sheets whose pixels lend themselves to a wrong grid: figures with a gap down their middle,
// grids with empty cells, frames that wander inside their cells.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;

namespace {

/// Six by four 32 x 32 cells of figures standing on two legs, a 4-pixel stripe of background
/// down the middle between them: each leg widens from the stripe towards the cell's edge, which
/// its foot reaches, the left leg the mirror image of the right; the legs' taper changes from
/// row to row.
QImage twoLeggedFigures() {
    QImage sheet(6 * 32, 4 * 32, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 6; ++c) {
            const QRgb colour = qRgb(40 + 8 * (r * 6 + c), 90, 160);
            for (int v = 2; v < 32; ++v) {
                const int reach = std::max(0, 14 - (v + 1 + r) / 2);
                for (int u = reach; u < 14; ++u) {
                    sheet.setPixel(c * 32 + u, r * 32 + v, colour);
                    sheet.setPixel(c * 32 + 31 - u, r * 32 + v, colour);
                }
            }
        }
    }
    return sheet;
}

/// Five by four 32 x 32 cells with the middle three of the second row left empty.
QImage gridWithEmptyMiddle() {
    const SheetLayout layout{
        "", 5, 4, 32, 32, 0, 0, 0, 0, 0, 0, Background::Transparent, Sprite::Touching, 0};
    QImage sheet = drawSheet(layout);
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(32, 32, 3 * 32, 32, Qt::transparent);
    return sheet;
}

/// Five by four 32 x 32 cells laid out with a margin of 5 and gaps of 3 on a solid colour, the
/// last two rows left empty, as a tileset leaves its unused tiles.
QImage laidOutWithEmptyRows() {
    const SheetLayout layout{
        "", 5, 4, 32, 32, 5, 5, 3, 3, 5, 5, Background::Solid, Sprite::Touching, 0};
    QImage sheet = drawSheet(layout);
    QPainter p(&sheet);
    p.fillRect(0, 5 + 2 * 35, sheet.width(), 2 * 35, sheet.pixel(0, 0));
    return sheet;
}

/// Eight by three 40 x 40 cells on a dark opaque background, each holding a 30 x 30 ball that
/// wanders up to 2 pixels off the cell's middle from frame to frame.
QImage wanderingFramesOnDark() {
    QImage sheet(8 * 40, 3 * 40, QImage::Format_RGB32);
    sheet.fill(QColor(22, 26, 34));
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    const int wander[] = {0, 2, -1, -2, 1, 2, 0, -2, 1, -1};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int i = r * 8 + c;
            p.setBrush(QColor(200, 150 + 3 * i, 60));
            p.drawEllipse(
                QRect(c * 40 + 5 + wander[i % 10], r * 40 + 5 + wander[(i + 3) % 10], 30, 30));
        }
    }
    return sheet;
}

/// Three by two 48 x 48 tiles of trees on transparency: each tree keeps 2 pixels off its tile's
/// sides, the first row's 1 pixel off their tiles' top, the second row's none, and leaves a
/// band of background along the tile's bottom, as short sprites drawn into square tiles do.
QImage treesAboveABand() {
    QImage sheet(3 * 48, 2 * 48, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int i = r * 3 + c;
            p.setBrush(QColor(30, 110 + 20 * i, 40));
            p.drawEllipse(QRect(c * 48 + 2, r * 47 + 1, 44, 26));
            p.setBrush(QColor(90, 60, 30));
            p.drawRect(c * 48 + 20 + i % 3, r * 47 + 26, 6, 10 - i % 2);
        }
    }
    return sheet;
}

/// Two by two 32 x 32 crosses touching each other, like a button's states stacked: the top and
/// bottom halves of each cross repeat each other's outline.
QImage stackedCrosses() {
    QImage sheet(2 * 32, 2 * 32, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            const QRgb colour = qRgb(200 - 40 * (r * 2 + c), 30, 30);
            for (int v = 0; v < 32; ++v) {
                for (int u = 0; u < 32; ++u) {
                    if (std::abs(u - v) < 5 || std::abs(u + v - 31) < 5) {
                        sheet.setPixel(c * 32 + u, r * 32 + v, colour);
                    }
                }
            }
        }
    }
    return sheet;
}

/// Eight by two 32 x 32 cells, each with a small badge in its middle: a disc whose notch turns
/// from cell to cell along the row, the second row like the first in another colour.
QImage twoRowsOfBadges() {
    QImage sheet(8 * 32, 2 * 32, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int x = c * 32;
            const int y = r * 32;
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setBrush(r == 0 ? QColor(200, 40, 40) : QColor(40, 40, 200));
            p.drawEllipse(QRect(x + 9, y + 11, 14, 10));
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setBrush(Qt::transparent);
            p.drawRect(x + 11 + c, y + 14, 3, 3);
        }
    }
    return sheet;
}

/// Sixteen by rows 64 x 64 tiles, each with a small bullet that flies round the tile's middle
/// from frame to frame, 20 pixels out, as a bullet turning to sixteen headings is drawn: nothing
/// but one bullet to a tile marks the tiles. With dust, faint stray pixels (as an eraser leaves)
/// lie between the bullets, some across the tiles' edges.
QImage bulletsRoundTheirTiles(int rows, bool dust = false) {
    QImage sheet(16 * 64, rows * 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 16; ++c) {
            const double heading = c * 3.14159265 / 8;
            const int x = c * 64 + 32 + static_cast<int>(std::lround(20 * std::cos(heading)));
            const int y = r * 64 + 32 - static_cast<int>(std::lround(20 * std::sin(heading)));
            p.setBrush(QColor(200, 170, 40 + 10 * r));
            p.drawEllipse(QRect(x - 3, y - 3, 6 + c % 3, 6 + (c + 1) % 3));
        }
    }
    p.end();
    if (dust) {
        for (int i = 0; i < 12; ++i) {
            const int x = i % 2 == 0 ? 64 * (1 + i) - 1 - i % 3 : 64 * i + 5 + 3 * i;
            sheet.setPixel(x % sheet.width(), (7 * i + 2) % sheet.height(), qRgba(0, 0, 0, 20));
        }
    }
    return sheet;
}

/// 512 x 64: eight 64 x 64 tiles, each with a shell of 45 x 50 drawn a pixel further left in
/// every tile than the one before (63 pixels apart), 13 pixels of background before the first
/// and after the last: the gaps between the shells are even, but the tiles are 64 wide.
QImage shellsDriftingInTheirTiles() {
    QImage sheet(512, 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const int x = 13 + 63 * i;
        p.setBrush(QColor(200, 170, 40));
        p.drawEllipse(QRect(x, 7, 45, 50));
        p.setBrush(QColor(120, 60, 20));
        p.drawRect(x + 8 + 3 * i, 20 + i, 10, 12);
    }
    return sheet;
}

/// Eight by three 64 x 64 tiles of a missile turning to eight headings from column to column,
/// the same down each column: a missile that lies somewhere else in every tile, so
/// that the columns look unlike and repeat only weakly across the sheet; faint stray pixels lie
/// between them.
QImage missilesTurningInTheirTiles() {
    QImage sheet(8 * 64, 3 * 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    constexpr int across[] = {23, 30, 39, 42, 38, 28, 22, 22};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 8; ++c) {
            p.save();
            p.translate(c * 64 + across[c], r * 64 + 20 + r * r + (c * 7) % 20);
            p.rotate(45.0 * c);
            p.setBrush(QColor(190, 30, 30));
            p.drawRect(-14, -6, 28, 12);
            p.setBrush(QColor(60, 60, 60));
            p.drawRect(10, -2, 5, 4);
            p.restore();
        }
    }
    p.end();
    // Faint stray pixels between the missiles.
    for (const int x : {40, 107, 155, 178, 215, 320, 397}) {
        sheet.setPixel(x, 100 + x % 7, qRgba(0, 0, 0, 20));
    }
    return sheet;
}

/// 512 x 64: eight 64 x 64 tiles, each with the outline of a vehicle turning from tile to tile;
/// the outlines of two spill a pixel past their tiles' sides.
QImage outlinesSpillingPastTheirTiles() {
    QImage sheet(512, 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(40, 220, 60), 1));
    p.setBrush(Qt::NoBrush);
    constexpr int from[] = {5, 2, 10, 4, 6, -1, 3, 8};
    constexpr int to[] = {59, 58, 54, 64, 50, 60, 56, 62};
    for (int i = 0; i < 8; ++i) {
        p.drawEllipse(QRect(i * 64 + from[i], 6 + i % 3, to[i] - from[i], 48 - 2 * (i % 4)));
    }
    return sheet;
}

/// Five by six 48 x 48 cells of a figure's shadow, turning and stepping from cell to cell: a bar
/// with a foot at one end or the other, each somewhere else around the cell's middle, so that
/// neighbouring cells look unlike and no line stays background in every cell; only the
/// background between every two of them parts the cells. With a speck, two stray pixels lie
/// across the line between two cells.
QImage shadowsTurningInTheirCells(bool speck = false) {
    QImage sheet(5 * 48, 6 * 48, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 160));
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c) {
            const int len = 4 + patternless(r, c) % 14;
            p.save();
            p.translate(c * 48 + 18 + patternless(c + 7, r) % 13,
                        r * 48 + 18 + patternless(r + 7, c) % 13);
            p.rotate(40.0 * (r * 5 + c));
            p.drawRect(-len, -3, 2 * len, 6);
            if (patternless(r, c + 9) % 2 != 0) {
                p.drawRect(len - 4, -10 + patternless(c, r) % 8, 5, 9);
            } else {
                p.drawRect(-len, 3, 6, 6 + patternless(c, r) % 6);
            }
            p.drawEllipse(QPoint(-len / 2, 4 + patternless(r + 3, c) % 4), 3, 2);
            p.restore();
        }
    }
    p.end();
    if (speck) {
        sheet.setPixel(95, 70, qRgba(0, 0, 0, 60));
        sheet.setPixel(96, 70, qRgba(0, 0, 0, 60));
    }
    return sheet;
}

/// 32 x 64: a road sign above its wreck, two unlike pictures in two 32 x 32 squares.
QImage signAboveItsWreck() {
    QImage sheet(32, 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 200, 230));
    p.drawRect(4, 2, 22, 15);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(14, 17, 3, 14);
    p.drawPolygon(QPolygon({QPoint(3, 45), QPoint(17, 35), QPoint(28, 47), QPoint(12, 55)}));
    return sheet;
}

/// One column of five 64 x 64 tiles of a smoke cloud off the tile's left, growing, fading and
/// rising 2 pixels a frame: the background between the clouds is evenly wide, but the bands
/// above the first and below the last are unlike.
QImage puffsInAColumn() {
    QImage sheet(64, 5 * 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 5; ++r) {
        p.setBrush(QColor(90, 90, 90, 230 - 40 * r));
        p.drawEllipse(QRect(4 + r % 2, r * 62 + 8, 30 + 4 * r, 50));
    }
    return sheet;
}

/// 64 x 128: a hut above its wreck, two unlike pictures in two 64 x 64 squares: the hut's
/// shadow reaches the line between them, and faint dust blown off the wreck crosses it.
QImage hutAboveItsWreck() {
    QImage sheet(64, 128, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 40, 30));
    p.drawRect(12, 14, 40, 40);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(16, 54, 40, 10);
    p.setBrush(QColor(150, 50, 40));
    p.drawPolygon(QPolygon({QPoint(10, 90), QPoint(30, 78), QPoint(55, 95), QPoint(40, 118)}));
    p.end();
    for (int y = 58; y < 80; ++y) {
        sheet.setPixel((y * 17) % 64, y, qRgba(80, 80, 80, 60));
        sheet.setPixel((y * 29 + 5) % 64, y, qRgba(80, 80, 80, 60));
    }
    return sheet;
}

/// 48 x 240: five puffs of an explosion in a column of 48 x 48 squares, swelling and then
/// shrinking, with faint sparks flying across the lines between the squares.
QImage explosionPuffs() {
    QImage sheet(48, 5 * 48, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    constexpr int radius[] = {6, 12, 19, 14, 8};
    for (int k = 0; k < 5; ++k) {
        p.setBrush(QColor(250, 200 - 30 * k, 60));
        p.drawEllipse(QPoint(24 + k % 2, k * 48 + 24), radius[k], radius[k] - 2);
    }
    p.end();
    for (int y = 0; y < sheet.height(); ++y) {
        if (y % 48 < 4 || y % 48 >= 44) {
            sheet.setPixel((y * 13) % 48, y, qRgba(250, 220, 120, 40));
        }
    }
    return sheet;
}

/// 64 x 128: a stall above its wreck in two 64 x 64 squares: the stall stands 5 pixels below
/// the top and reaches the line between them, a little dust of the wreck crosses that line,
/// and the wreck starts 3 pixels below it and reaches the bottom.
QImage stallAboveItsWreck() {
    QImage sheet(64, 128, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 160, 200));
    p.drawRect(6, 5, 50, 59);
    p.setBrush(QColor(90, 110, 130));
    p.drawPolygon(QPolygon(
        {QPoint(8, 80), QPoint(30, 67), QPoint(60, 90), QPoint(40, 127), QPoint(12, 120)}));
    p.end();
    sheet.setPixel(20, 64, qRgba(90, 90, 90, 120));
    sheet.setPixel(21, 65, qRgba(90, 90, 90, 120));
    return sheet;
}

/// 64 x 128: a haystack above its burnt remains in two 64 x 64 squares, 10 pixels of
/// background above the first: both nearly fill their squares, and the straw blown off them
/// thins out across the line between them to about a tenth of the fullest row.
QImage haystackAboveItsRemains() {
    QImage sheet(64, 128, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 190, 60));
    p.drawEllipse(QRect(2, 10, 60, 52));
    p.setBrush(QColor(120, 110, 40));
    p.drawEllipse(QRect(0, 64, 64, 64));
    p.end();
    for (int y = 58; y < 70; ++y) {
        for (int k = 0; k < 7; ++k) {
            sheet.setPixel((y * 7 + k * 11) % 64, y, qRgba(200, 180, 60, 120));
        }
    }
    return sheet;
}

/// 144 x 48: a tree growing in three 48 x 48 squares side by side, a sapling, a bush, then the
/// tree on its trunk: three unlike pictures.
QImage treeGrowing() {
    QImage sheet(3 * 48, 48, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 140, 50));
    p.drawEllipse(QRect(19, 30, 9, 14));
    p.drawEllipse(QRect(48 + 8, 18, 32, 28));
    p.drawEllipse(QRect(96 + 3, 2, 42, 32));
    p.setBrush(QColor(110, 70, 30));
    p.drawRect(96 + 21, 34, 6, 13);
    return sheet;
}

/// 64 x 128: the shadow of a tall mushroom, one picture: a narrow cap above a wider foot, the
/// two joined by a waist about two thirds as wide as the cap, near the sheet's middle; a stray
/// pixel in the corner.
QImage tallShadow() {
    QImage sheet(64, 128, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 200));
    p.drawEllipse(QRect(18, 2, 28, 58));
    p.drawRect(24, 50, 16, 20);
    p.drawEllipse(QRect(12, 60, 40, 48));
    p.end();
    sheet.setPixel(0, 0, qRgba(0, 0, 0, 200));
    return sheet;
}

/// 64 x 128: a small shadow below the middle, and a stray pixel in the top corner: one picture.
QImage smallShadowAndASpeck() {
    QImage sheet(64, 128, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 200));
    p.drawEllipse(QRect(25, 66, 14, 28));
    p.end();
    sheet.setPixel(0, 0, qRgba(0, 0, 0, 200));
    return sheet;
}

/// 128 x 128: a wooden gate above its wreck, two pictures twice as wide as tall: a splinter of
/// the wreck reaches two pixels above the line between them.
QImage gateAboveItsWreck() {
    QImage sheet(128, 128, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 100, 50));
    p.drawRoundedRect(QRect(8, 6, 112, 44), 6, 6);
    p.setBrush(QColor(110, 80, 40));
    p.drawPolygon(QPolygon({QPoint(20, 62), QPoint(24, 62), QPoint(36, 110), QPoint(31, 112)}));
    p.drawPolygon(QPolygon({QPoint(30, 96), QPoint(110, 84), QPoint(112, 96), QPoint(32, 118)}));
    return sheet;
}

} // namespace

TEST(UneasySheets, DeclinesOnePictureThatLooksLikeTwo) {
    const struct {
        const char* name;
        std::function<QImage()> draw;
    } cases[] = {
        {"a tall shadow whose cap and foot look alike", tallShadow},
        {"a small shadow and a stray pixel", smallShadowAndASpeck},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
        EXPECT_FALSE(guess.has_value()) << described(guess);
    }
}

TEST(UneasySheets, FindsTheCellsAPersonReads) {
    const struct {
        const char* name;
        std::function<QImage()> draw;
        GridParams grid;
    } cases[] = {
        {"figures with a stripe between their legs", twoLeggedFigures, {32, 32, 0, 0, 0, 0, 6, 4}},
        {"three empty cells in the middle", gridWithEmptyMiddle, {32, 32, 0, 0, 0, 0, 5, 4}},
        {"laid out with two empty rows", laidOutWithEmptyRows, {32, 32, 5, 5, 3, 3, 5, 4}},
        {"bullets round their tiles",
         [] { return bulletsRoundTheirTiles(1); },
         {64, 64, 0, 0, 0, 0, 16, 1}},
        {"shells drifting in their tiles", shellsDriftingInTheirTiles, {64, 64, 0, 0, 0, 0, 8, 1}},
        {"missiles turning in their tiles",
         missilesTurningInTheirTiles,
         {64, 64, 0, 0, 0, 0, 8, 3}},
        {"outlines spilling past their tiles",
         outlinesSpillingPastTheirTiles,
         {64, 64, 0, 0, 0, 0, 8, 1}},
        {"shadows turning in their cells",
         [] { return shadowsTurningInTheirCells(); },
         {48, 48, 0, 0, 0, 0, 5, 6}},
        {"shadows turning in their cells, with a speck",
         [] { return shadowsTurningInTheirCells(true); },
         {48, 48, 0, 0, 0, 0, 5, 6}},
        {"a sign above its wreck", signAboveItsWreck, {32, 32, 0, 0, 0, 0, 1, 2}},
        {"a hut above its wreck, touching", hutAboveItsWreck, {64, 64, 0, 0, 0, 0, 1, 2}},
        {"puffs of an explosion", explosionPuffs, {48, 48, 0, 0, 0, 0, 1, 5}},
        {"a stall above its wreck", stallAboveItsWreck, {64, 64, 0, 0, 0, 0, 1, 2}},
        {"a haystack above its remains", haystackAboveItsRemains, {64, 64, 0, 0, 0, 0, 1, 2}},
        {"a gate above its wreck", gateAboveItsWreck, {128, 64, 0, 0, 0, 0, 1, 2}},
        {"a tree growing", treeGrowing, {48, 48, 0, 0, 0, 0, 3, 1}},
        {"puffs in a column of tiles", puffsInAColumn, {64, 64, 0, 0, 0, 0, 1, 5}},
        {"bullets round their tiles, with dust",
         [] { return bulletsRoundTheirTiles(1, true); },
         {64, 64, 0, 0, 0, 0, 16, 1}},
        {"rows of bullets round their tiles",
         [] { return bulletsRoundTheirTiles(3); },
         {64, 64, 0, 0, 0, 0, 16, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, c.grid) << described(guess);
    }
}

TEST(UneasySheets, OffersBothReadingsWhereThePixelsFitBothWithoutBeingSure) {
    // Tiles that fill the sheet, or other cells the pixels fit as well (smaller cells around the
    // frames with gaps between them, halves of the frames): whichever is guessed, the other is
    // offered, and a guess other than the tiles is not sure.
    const struct {
        const char* name;
        std::function<QImage()> draw;
        GridParams tiles;
    } cases[] = {
        {"frames wandering on a dark background",
         wanderingFramesOnDark,
         {40, 40, 0, 0, 0, 0, 8, 3}},
        {"a band of background along the tiles' bottom",
         treesAboveABand,
         {48, 48, 0, 0, 0, 0, 3, 2}},
        {"rows of small badges", twoRowsOfBadges, {32, 32, 0, 0, 0, 0, 8, 2}},
        {"crosses whose halves repeat each other's outline",
         stackedCrosses,
         {32, 32, 0, 0, 0, 0, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
        ASSERT_TRUE(guess.has_value());
        const bool tilesGuessed = guess->grid == c.tiles;
        const bool tilesOffered = guess->otherReading && *guess->otherReading == c.tiles;
        EXPECT_TRUE(tilesGuessed || tilesOffered) << described(guess);
        EXPECT_TRUE(guess->otherReading.has_value()) << described(guess);
        if (!tilesGuessed) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
    }
}
