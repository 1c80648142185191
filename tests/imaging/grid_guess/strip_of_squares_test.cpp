// Strips of square frames that nothing but their shape shows: animated textures whose frames
// flow into each other.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

using namespace tavrel;
using namespace tavrel::test;

namespace {

/// A column of frames of flowing water, side x side each: a texture of ripples that repeats
/// every side pixels down, moved one pixel further down in each frame, so that each frame runs
/// on into the next; opaque, or as translucent as alpha.
QImage flowingWater(int side, int frames, int alpha = 255) {
    QImage sheet(side, side * frames, QImage::Format_ARGB32);
    for (int f = 0; f < frames; ++f) {
        for (int v = 0; v < side; ++v) {
            for (int u = 0; u < side; ++u) {
                const int ripple = patternless(u, (v + side - f % side) % side) % 40;
                sheet.setPixel(u, f * side + v, qRgba(30 + ripple, 80 + ripple, 200, alpha));
            }
        }
    }
    return sheet;
}

/// A row of opaque terrain tiles, side x side each, painted in blocks of 8 x 8 pixels as pixel
/// art scaled up is: each block a shade of its own with a little grain, the hue changing from tile
/// to tile; each block's edges show as plainly as the tiles'.
QImage blockyTerrain(int side, int tiles) {
    QImage sheet(side * tiles, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side * tiles; ++x) {
            const int shade = patternless(x / 8, y / 8) % 50 + patternless(x, y) % 6;
            sheet.setPixel(x, y, qRgb(60 + shade, 120 + shade, 40 + x / side * 12));
        }
    }
    return sheet;
}

/// A column of four squares, side x side each, holding a stone block that shrinks from the whole
/// square by a quarter of it from frame to frame, as a stone sinking into the floor does: each
/// block centred in its square and bevelled, so that every edge of every block lies on a lattice
/// an eighth of the square apart.
QImage sinkingBlock(int side) {
    QImage sheet(side, 4 * side, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int k = 0; k < 4; ++k) {
        const int block = side - k * side / 4;
        const int from = (side - block) / 2;
        for (int v = 0; v < block; ++v) {
            for (int u = 0; u < block; ++u) {
                const int bevel = std::max(1, block / 10);
                const int grain = patternless(u, v) % 12;
                const QRgb colour = u < bevel || v < bevel ? qRgb(235, 230, 190)
                                    : u >= block - bevel || v >= block - bevel
                                        ? qRgb(120, 110, 80)
                                        : qRgb(190 + grain, 185 + grain, 140);
                sheet.setPixel(from + u, k * side + from + v, colour);
            }
        }
    }
    return sheet;
}

/// A column of four 64 x 64 squares, each holding a puff of an explosion parted from the next by
/// background: the puffs grow and shrink, each as tall as the next, and each sits two pixels
/// higher in its square than the one before, so that their tops and bottoms repeat a little
/// more often than the squares do.
QImage blastRisingInSquares() {
    QImage sheet(64, 4 * 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    constexpr int halfWidths[] = {10, 20, 28, 16};
    for (int k = 0; k < 4; ++k) {
        const int top = 7 + 62 * k;
        const int w = halfWidths[k];
        p.setBrush(QColor(250, 200 - 20 * k, 90));
        p.drawEllipse(QRect(32 - w, top, 2 * w, 56));
        p.setBrush(QColor(255, 240, 160));
        p.drawEllipse(QRect(32 - w / 2, top + 14 + patternless(k, 1) % 9, w, 18));
    }
    return sheet;
}

/// A column of squares, side x side each, of a light blinking: a shaded ball in the middle of
/// each square but the blank ones, where the light is out.
QImage blinkingLight(int side, std::initializer_list<bool> lit) {
    QImage sheet(side, side * static_cast<int>(lit.size()), QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    int k = 0;
    for (const bool on : lit) {
        if (on) {
            const QRect ball(side / 5, k * side + side / 5, side * 3 / 5, side * 3 / 5);
            QRadialGradient shade(ball.center() - QPoint(side / 10, side / 10), side / 3);
            shade.setColorAt(0, QColor(200, 200, 210));
            shade.setColorAt(1, QColor(70, 70, 90));
            p.setBrush(shade);
            p.drawEllipse(ball);
        }
        ++k;
    }
    return sheet;
}

} // namespace

TEST(StripOfSquares, TakesSquaresPartedByBackgroundOverUnsureCells) {
    // Cells around the puffs with gaps between them fit the pixels too, though not for sure; a
    // strip of squares each parted from the next is the likelier reading.
    const auto guess = guessGridFromPixels(blastRisingInSquares());
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(guess->grid, (GridParams{64, 64, 0, 0, 0, 0, 1, 4})) << described(guess);
    EXPECT_LE(guess->confidence, 0.75) << described(guess);
}

TEST(StripOfSquares, TakesTheSquaresOfAStripForFramesNotForSure) {
    const struct {
        const char* name;
        std::function<QImage()> draw;
        GridParams grid;
    } cases[] = {
        {"sixteen frames of flowing water",
         [] { return flowingWater(16, 16); },
         {16, 16, 0, 0, 0, 0, 1, 16}},
        {"eight frames of flowing water, larger",
         [] { return flowingWater(32, 8); },
         {32, 32, 0, 0, 0, 0, 1, 8}},
        {"eight frames of translucent water",
         [] { return flowingWater(16, 8, 170); },
         {16, 16, 0, 0, 0, 0, 1, 8}},
        {"twelve tiles of terrain painted in blocks of 8",
         [] { return blockyTerrain(80, 12); },
         {80, 80, 0, 0, 0, 0, 12, 1}},
        {"six smaller tiles of terrain painted in blocks of 8",
         [] { return blockyTerrain(64, 6); },
         {64, 64, 0, 0, 0, 0, 6, 1}},
        {"three flat shades of a light going out",
         [] {
             QImage sheet(32, 96, QImage::Format_ARGB32);
             QPainter p(&sheet);
             p.setCompositionMode(QPainter::CompositionMode_Source);
             p.fillRect(0, 0, 32, 32, QColor(40, 120, 40, 80));
             p.fillRect(0, 32, 32, 32, QColor(20, 60, 20, 160));
             p.fillRect(0, 64, 32, 32, QColor(0, 0, 0, 255));
             return sheet;
         },
         {32, 32, 0, 0, 0, 0, 1, 3}},
        {"a stone block sinking", [] { return sinkingBlock(32); }, {32, 32, 0, 0, 0, 0, 1, 4}},
        {"ninety-six frames of flowing water, 20 pixels a side",
         [] { return flowingWater(20, 96); },
         {20, 20, 0, 0, 0, 0, 1, 96}},

        {"a larger stone block sinking",
         [] { return sinkingBlock(48); },
         {48, 48, 0, 0, 0, 0, 1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, c.grid) << described(guess);
        EXPECT_LE(guess->confidence, 0.5) << described(guess);
    }
}

TEST(StripOfSquares, TakesSquaresWithAFewLeftBlankForFramesNotForSure) {
    // A light that blinks shows the same ball in every lit frame: with a frame left blank, the
    // balls' repeats fall on cells longer than the squares, off their lines.
    const struct {
        const char* name;
        QImage sheet;
        GridParams grid;
    } cases[] = {
        {"five squares, the middle one blank",
         blinkingLight(32, {true, true, false, true, true}),
         {32, 32, 0, 0, 0, 0, 1, 5}},
        {"six larger squares, two blank",
         blinkingLight(48, {true, false, true, true, false, true}),
         {48, 48, 0, 0, 0, 0, 1, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.sheet);
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, c.grid) << described(guess);
        EXPECT_LE(guess->confidence, 0.5) << described(guess);
    }
}

TEST(StripOfSquares, DeclinesAStripWhoseSquaresAreNotRound) {
    // A button 232 x 58 is four times as wide as tall, but its side is no multiple of 8: a single
    // picture, as drawn for a menu.
    QImage button(232, 58, QImage::Format_ARGB32);
    button.fill(Qt::transparent);
    QPainter p(&button);
    p.setBrush(QColor(60, 90, 160));
    p.drawRoundedRect(QRect(2, 2, 227, 53), 12, 12);
    p.setBrush(QColor(230, 230, 240));
    p.drawRect(40, 22, 150, 12);
    p.end();
    const auto guess = guessGridFromPixels(button);
    EXPECT_FALSE(guess.has_value()) << described(guess);
}
