// Strips of square frames that nothing but their shape shows: animated textures whose frames
// flow into each other.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.draw());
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
