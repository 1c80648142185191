#include "imaging/grid_guess/pixel_grid_guess.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

using namespace tavrel;

namespace {

/// The guess for the sheet, checked against the expected grid; nothing when none was found.
std::optional<PixelGridGuess> expectGrid(const QImage& sheet, const GridParams& expected) {
    const auto guess = guessGridFromPixels(sheet);
    if (!guess) {
        ADD_FAILURE() << "no grid found";
    } else {
        EXPECT_EQ(guess->grid, expected) << pixelGridMessage(*guess).toStdString();
    }
    return guess;
}

/// Opaque tiles of different colours and grain, drawn edge to edge with no background at all:
/// only the seams between them show the cells.
QImage edgeToEdgeTiles(int columns, int rows, int side) {
    QImage sheet(columns * side, rows * side, QImage::Format_ARGB32);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grain(-12, 12);
    std::uniform_int_distribution<int> hueOf(0, 359);
    std::vector<int> hues(static_cast<std::size_t>(columns * rows), 0);
    const auto apart = [](int a, int b) {
        return std::min(std::abs(a - b), 360 - std::abs(a - b));
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Neighbours across and down differ in hue by at least a sixth of a turn.
            int& hue = hues[static_cast<std::size_t>(r * columns + c)];
            do {
                hue = hueOf(random);
            } while (
                (c > 0 && apart(hue, hues[static_cast<std::size_t>(r * columns + c - 1)]) < 60) ||
                (r > 0 && apart(hue, hues[static_cast<std::size_t>((r - 1) * columns + c)]) < 60));
            const QColor base = QColor::fromHsv(hue, 150, 180);
            for (int v = 0; v < side; ++v) {
                for (int u = 0; u < side; ++u) {
                    const int g = grain(random);
                    sheet.setPixel(c * side + u, r * side + v,
                                   qRgb(std::clamp(base.red() + g, 0, 255),
                                        std::clamp(base.green() + g, 0, 255),
                                        std::clamp(base.blue() + g, 0, 255)));
                }
            }
        }
    }
    return sheet;
}

/// Isometric diamonds of different colours on transparency, touching at their corners, so that
/// no row or column of the sheet is empty.
QImage touchingDiamonds(int columns, int rows, int width, int height) {
    QImage sheet(columns * width, rows * height, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRgb colour = QColor::fromHsv((r * columns + c) * 53 % 360, 180, 200).rgb();
            for (int v = 0; v < height; ++v) {
                for (int u = 0; u < width; ++u) {
                    const double du = std::abs(u + 0.5 - width / 2.0) / (width / 2.0);
                    const double dv = std::abs(v + 0.5 - height / 2.0) / (height / 2.0);
                    if (du + dv <= 1.0) {
                        sheet.setPixel(c * width + u, r * height + v, colour);
                    }
                }
            }
        }
    }
    return sheet;
}

} // namespace

TEST(GuessGridFromPixels, FindsCellsWithNoBackgroundBetweenThem) {
    // Seams alone never make a guess sure; the repeating outline of the diamonds does.
    const struct {
        const char* name;
        QImage sheet;
        GridParams expected;
        bool sure;
    } cases[] = {
        {"different tiles edge to edge",
         edgeToEdgeTiles(8, 5, 30),
         {30, 30, 0, 0, 0, 0, 8, 5},
         false},
        {"isometric diamonds touching at their corners",
         touchingDiamonds(8, 5, 64, 32),
         {64, 32, 0, 0, 0, 0, 8, 5},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (const auto guess = expectGrid(c.sheet, c.expected)) {
            EXPECT_EQ(guess->confidence > 0.8, c.sure) << guess->confidence;
        }
    }
}

namespace {

/// A liquid strip of frames squares of side: a surface that rolls along under a transparent sky
/// and a band of light that moves on by a little over a third of a frame from one frame to the
/// next, so the frames join with no background between them. With continuous, the same liquid runs
/// on unbroken: one picture as long as the strip.
QImage liquidStrip(int frames, int side, bool continuous) {
    QImage strip(frames * side, side, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    constexpr double kTurn = 6.283185307179586;
    for (int x = 0; x < strip.width(); ++x) {
        const int frame = x / side;
        const double phase = continuous ? static_cast<double>(x) / (1.7 * side)
                                        : static_cast<double>(x % side) / side + frame * 0.37;
        const int surface =
            side / 3 + static_cast<int>(std::lround(3 * std::sin(kTurn * phase / 2)));
        const int light = 150 + static_cast<int>(std::lround(70 * std::cos(kTurn * phase)));
        for (int y = surface; y < side; ++y) {
            strip.setPixel(x, y, qRgb(30, light - y, 220 - y));
        }
    }
    return strip;
}

} // namespace

TEST(GuessGridFromPixels, FindsSquareFramesJoinedAlongAStrip) {
    QTransform quarterTurn;
    quarterTurn.rotate(90);
    const struct {
        const char* name;
        QImage sheet;
        GridParams expected;
    } cases[] = {
        {"along a row", liquidStrip(6, 24, false), {24, 24, 0, 0, 0, 0, 6, 1}},
        {"down a column",
         liquidStrip(5, 32, false).transformed(quarterTurn),
         {32, 32, 0, 0, 0, 0, 1, 5}},
        {"two frames", liquidStrip(2, 30, false), {30, 30, 0, 0, 0, 0, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seams are the only evidence: never sure.
        if (const auto guess = expectGrid(c.sheet, c.expected)) {
            EXPECT_LE(guess->confidence, 0.75);
        }
    }
    // The same liquid as one picture, a whole number of squares long, has no seams to cut at.
    for (const int squares : {2, 4}) {
        SCOPED_TRACE(squares);
        const auto guess = guessGridFromPixels(liquidStrip(squares, 24, true));
        EXPECT_FALSE(guess.has_value()) << (guess ? pixelGridMessage(*guess).toStdString() : "");
    }
}

TEST(GuessGridFromPixels, CutsCellsFoundEveryFewTilesAtClearSeams) {
    // Dark tiles edge to edge on black, lit in a pattern that repeats every third tile each
    // way: the content repeats every three tiles, while each lit tile ramps from dark to light
    // across and so steps sharply at its edges (it darkens a little downwards too, so that no
    // column is drawn in one colour like a grid line).
    constexpr int kSide = 20;
    QImage sheet(9 * kSide, 6 * kSide, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (c % 3 != 0 && r % 3 != 0) {
                continue;
            }
            for (int v = 0; v < kSide; ++v) {
                for (int u = 0; u < kSide; ++u) {
                    const int level = 10 + 2 * u + (kSide - v) / 4;
                    sheet.setPixel(c * kSide + u, r * kSide + v, qRgb(level, level, level + 8));
                }
            }
        }
    }
    const auto guess = guessGridFromPixels(sheet);
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(guess->grid, (GridParams{kSide, kSide, 0, 0, 0, 0, 9, 6}))
        << pixelGridMessage(*guess).toStdString();
    EXPECT_LE(guess->confidence, 0.75);
}
