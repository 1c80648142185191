// Sheets a guess was sure of and wrong about: a guess above 0.8 is one the user takes at a
// glance, so on these it must be the cells a person reads, or say it is not sure.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace tavrel;
using tavrel::test::described;
using tavrel::test::patternless;

namespace {

/// Confidence above this is a guess the user trusts without looking.
constexpr double kSure = 0.8;

/// Two by three 32 x 32 tiles of an ice wall split down its middle, laid out on magenta with a
/// margin of 7 and gaps of 3 across, 5 down: the tiles fill their cells edge to edge but for
/// a notch of background in the upper rows beside the split, so that each column of a tile holds
/// nearly as much ice as the next.
QImage splitIceWall() {
    QImage sheet(7 + 32 + 3 + 32 + 7, 7 + 3 * 32 + 2 * 5 + 7, QImage::Format_ARGB32);
    sheet.fill(qRgb(255, 0, 255));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            const int x0 = 7 + c * 35;
            const int y0 = 7 + r * 37;
            for (int v = 0; v < 32; ++v) {
                for (int u = 0; u < 32; ++u) {
                    // The notch: the last three columns of a left tile, the first two of a right
                    // one, in the first rows of the wall.
                    const bool notch = r < 2 && v < 10 + 8 * r && (c == 0 ? u >= 29 : u < 2);
                    if (!notch) {
                        const int grain = patternless(x0 + u, y0 + v) % 40;
                        sheet.setPixel(x0 + u, y0 + v, qRgb(90 + grain, 200 + grain / 2, 255));
                    }
                }
            }
        }
    }
    return sheet;
}

/// Sixteen by four 20 x 20 cells of creatures on magenta, with a margin of 7 and gaps of 3
/// across and 5 down: each stands on its cell's bottom on thin legs below a wide head and body;
/// the creatures of the lower rows are shorter (20, 20, 19 and 17 pixels tall), so that the tops
/// of the rows drift while their bottoms keep to the cells.
QImage creaturesStandingInRows() {
    QImage sheet(7 + 16 * 23 - 3 + 7, 7 + 4 * 25 - 5 + 7, QImage::Format_ARGB32);
    sheet.fill(qRgb(255, 0, 255));
    constexpr int tall[] = {20, 20, 19, 17};
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 16; ++c) {
            const int x0 = 7 + c * 23;
            const int bottom = 7 + r * 25 + 20;
            const int top = bottom - tall[r];
            const int wide = 14 + patternless(r, c) % 7;
            p.setBrush(QColor(60 + 10 * c, 120, 40 + 40 * r));
            p.drawRect(x0 + (20 - wide + 1) / 2, top, wide, tall[r] * 2 / 3);
            p.drawRect(x0 + 6 + c % 2, top + tall[r] * 2 / 3, 2, bottom - top - tall[r] * 2 / 3);
            p.drawRect(x0 + 12 - c % 2, top + tall[r] * 2 / 3, 2, bottom - top - tall[r] * 2 / 3);
        }
    }
    p.end();
    return sheet;
}

/// Two by three 32 x 32 cells on white, with a margin of 6 across and 4 down and gaps of 2 across
/// and 6 down, holding a striped post split down its middle: its left half, 12 pixels wide, lies
/// along the right edge of the left cells and its right half, 13 pixels wide, along the left edge
/// of the right ones, with the wide margins beside them.
QImage splitPostInWideMargins() {
    QImage sheet(6 + 32 + 2 + 32 + 6, 4 + 3 * 32 + 2 * 6 + 4, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            const int from = c == 0 ? 6 + 20 : 40;
            const int to = c == 0 ? 6 + 32 : 40 + 13;
            for (int y = 4 + r * 38; y < 4 + r * 38 + 32; ++y) {
                for (int x = from; x < to; ++x) {
                    const bool stripe = (x + y) / 6 % 2 == 0;
                    sheet.setPixel(x, y, stripe ? qRgb(240, 210, 20) : qRgb(40, 30, 20));
                }
            }
        }
    }
    return sheet;
}

/// 32 x 96: a wooden ladder, one picture: two rails 7 pixels wide down its sides, rounded at the
/// top and bottom, and a rung 4 pixels thick across every 16 pixels, shaded round and outlined
/// dark.
QImage ladder() {
    QImage sheet(32, 96, QImage::Format_ARGB32);
    // Transparent pixels keep the colour of the outline, as painting programs save them.
    sheet.fill(qRgba(63, 47, 23, 0));
    constexpr QRgb railShade[] = {0xff4b361a, 0xff76552a, 0xffab7c3c, 0xffa1753a,
                                  0xff805d2f, 0xff553d1f, 0xff3f2f17};
    constexpr QRgb rungShade[] = {0xff614723, 0xffd4a352, 0xff75552c, 0xff5b4221};
    for (int y = 0; y < 96; ++y) {
        // The rails' ends are rounded over their first and last two lines.
        const int end = std::min(y, 95 - y);
        const int inset = end == 0 ? 2 : end == 1 ? 1 : 0;
        const int rung = (y + 10) % 16;
        for (int x = 0; x < 32; ++x) {
            const int u = x < 7 ? x : x - 25;
            if (u >= inset && u < 7 - inset && (x < 7 || x >= 25)) {
                sheet.setPixel(x, y, railShade[u]);
            } else if (rung < 4 && x >= 7 && x < 25) {
                sheet.setPixel(x, y, rungShade[rung]);
            }
        }
    }
    return sheet;
}

/// 128 x 192 on a dark opaque background: two logs lying across the sheet, one above the other,
/// the second the mirror image of the first, each with background above and below it.
QImage twoLogs() {
    QImage sheet(128, 192, QImage::Format_RGB32);
    sheet.fill(QColor(40, 48, 64));
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 2; ++k) {
        const int top = 27 + 96 * k;
        p.setBrush(QColor(170, 100, 50));
        p.drawRect(8, top + 4, 112, 34);
        // The cut end with its rings, at the left of the first log and the right of the second.
        const int end = k == 0 ? 1 : 127 - 24;
        p.setBrush(QColor(210, 150, 90));
        p.drawEllipse(QRect(end, top, 24, 42));
        p.setBrush(QColor(150, 90, 40));
        p.drawEllipse(QRect(end + 7, top + 12, 10, 18));
    }
    return sheet;
}

/// 128 x 512: a column of eight 128 x 64 cells of rocks on transparency, a boulder nearly as wide
/// as its cell in each but the first, which holds two stones side by side.
QImage rocksWithStonesOnTop() {
    QImage sheet(128, 512, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 115, 110));
    p.drawEllipse(QRect(2, 14, 58, 46));
    p.drawEllipse(QRect(66, 20, 60, 40));
    for (int k = 1; k < 8; ++k) {
        const int y0 = k * 64;
        p.setBrush(QColor(110 + 5 * k, 105 + 3 * k, 100));
        p.drawEllipse(QRect(4 + k % 3 * 3, y0 + 8 + k % 2 * 3, 116 - k % 3 * 4, 52 - k % 2 * 3));
        p.setBrush(QColor(60, 140, 50));
        p.drawEllipse(QRect(30 + 5 * k, y0 + 10, 30, 10));
    }
    return sheet;
}

} // namespace

TEST(TrustedGuesses, FindsTheCellsWhereAWrongGuessWasSure) {
    const struct {
        const char* name;
        std::function<QImage()> draw;
        GridParams grid;
    } cases[] = {
        // Tiles filled edge to edge repeat at any shift that keeps their columns full: the
        // cells were once widened three pixels into the margin, for sure.
        {"an ice wall split down its middle on magenta", splitIceWall, {32, 32, 7, 7, 3, 5, 2, 3}},
        // Unlike rows repeat best a pixel off their pitch; the figures' feet keep to it.
        {"creatures of rows of unlike heights standing on the cells' bottom",
         creaturesStandingInRows,
         {20, 20, 7, 7, 3, 5, 16, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, c.grid) << described(guess);
    }
}

TEST(TrustedGuesses, IsNotSureWhereThePixelsDoNotShowTheCells) {
    const struct {
        const char* name;
        std::function<QImage()> draw;
        GridParams grid;
    } cases[] = {
        // The halves of the post are the only content across: cells as wide as the halves fit
        // the pixels as well as cells reaching into the margins.
        {"a post split between two cells in wide margins",
         splitPostInWideMargins,
         {32, 32, 6, 4, 2, 6, 2, 3}},
        // The rungs repeat, but the rails run on across every line between would-be cells and
        // end only at the ladder's ends: one picture, which the game cuts into 32-pixel tiles.
        {"a ladder", ladder, {32, 32, 0, 0, 0, 0, 1, 3}},
        // Two pictures with background all round: the cells may be the pictures, the halves of
        // the sheet or the tiles the game cuts it into.
        {"two logs, one the mirror of the other", twoLogs, {32, 32, 0, 0, 0, 0, 4, 6}},
        // Boulders one to a cell but two stones side by side in the first: the cells may as well
        // be the tiles the game cuts the sheet into.
        {"rocks with two stones on top", rocksWithStonesOnTop, {32, 32, 0, 0, 0, 0, 4, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
        if (guess && guess->grid != c.grid) {
            EXPECT_LE(guess->confidence, kSure) << described(guess);
        }
    }
}
