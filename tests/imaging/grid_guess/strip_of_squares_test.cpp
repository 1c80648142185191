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

} // namespace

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
