// Sheets of isometric tiles: a diamond twice as wide as tall fills the bottom of each cell, its
// corners touching the neighbours' diamonds, on transparency or on a flat colour; in tall cells a
// block or wall of its own height stands on the diamond. The rectangles around the diamonds are
// what a person reads; a guess above four fifths is the layout drawn, and the rows of cells
// taller than square show where the diamonds narrow to their lowest tips.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;

namespace {

enum class Ground { Transparent, Black, Magenta };

struct IsometricSheet {
    int width;      // of a cell and of its diamond
    int cellHeight; // the diamond is half as tall as wide; anything taller holds a block
    int columns;
    int rows;
    Ground ground;
    bool textured; // a grain of terrain inside every face, else flat colours
};

/// The height of the block standing on tile i's diamond: flat ground, a low step, or a wall as
/// tall as the cell allows.
int blockHeight(const IsometricSheet& s, int i) {
    const int room = s.cellHeight - s.width / 2;
    // Heights in no order, so that no run of tiles repeats the outline of another.
    switch ((static_cast<unsigned>(i + 1) * 2654435761U >> 13) % 4) {
    case 0:
        return 0;
    case 1:
        return room / 3;
    default:
        return room;
    }
}

QImage drawIsometricSheet(const IsometricSheet& s) {
    QImage sheet(s.columns * s.width, s.rows * s.cellHeight, QImage::Format_ARGB32);
    sheet.fill(s.ground == Ground::Transparent ? qRgba(0, 0, 0, 0)
               : s.ground == Ground::Black     ? qRgb(0, 0, 0)
                                               : qRgb(255, 0, 255));
    const double half = s.width / 2.0;
    const double rise = s.width / 4.0; // half the diamond's height
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const int i = r * s.columns + c;
            const int top = s.cellHeight - s.width / 2 - blockHeight(s, i);
            const QColor base = QColor::fromHsv((i * 47 + 20) % 360, 120, 170);
            for (int v = 0; v < s.cellHeight; ++v) {
                for (int u = 0; u < s.width; ++u) {
                    const double d = std::abs(u + 0.5 - half) / half; // 0 mid, 1 at the sides
                    const double y = v + 0.5;
                    // The silhouette: the top face's upper edges down to the ground diamond's
                    // lower edges.
                    if (y < top + rise * d || y > s.cellHeight - rise * d) {
                        continue;
                    }
                    const bool topFace = y <= top + 2 * rise - rise * d;
                    const int shade = topFace ? 30 : (u < half ? -20 : -50);
                    const int grain =
                        s.textured ? (u * 7 + v * 13 + (u * v) % 11 + i * 5) % 36 - 18 : 0;
                    const auto channel = [&](int value) {
                        return std::clamp(value + shade + grain, 16, 255);
                    };
                    sheet.setPixel(
                        c * s.width + u, r * s.cellHeight + v,
                        qRgb(channel(base.red()), channel(base.green()), channel(base.blue())));
                }
            }
        }
    }
    return sheet;
}

GridParams drawnGrid(const IsometricSheet& s) {
    return {static_cast<double>(s.width),
            static_cast<double>(s.cellHeight),
            0,
            0,
            0,
            0,
            s.columns,
            s.rows};
}

std::string nameOf(const IsometricSheet& s) {
    const char* grounds[] = {"transparent", "black", "magenta"};
    return std::to_string(s.columns) + " x " + std::to_string(s.rows) + " cells of " +
           std::to_string(s.width) + " x " + std::to_string(s.cellHeight) + " on " +
           grounds[static_cast<int>(s.ground)] + (s.textured ? ", textured" : ", flat");
}

std::vector<IsometricSheet> isometricSheets() {
    std::vector<IsometricSheet> sheets;
    const std::pair<int, int> cells[] = {{32, 16}, {48, 24}, {64, 32},  {128, 64},
                                         {64, 64}, {64, 96}, {32, 32},  {128, 128},
                                         {32, 48}, {64, 80}, {128, 192}};
    const std::pair<int, int> counts[] = {{4, 3}, {8, 4}, {6, 6}, {10, 2}};
    for (const auto& [width, height] : cells) {
        for (const auto& [columns, rows] : counts) {
            for (const Ground ground : {Ground::Transparent, Ground::Black, Ground::Magenta}) {
                for (const bool textured : {false, true}) {
                    sheets.push_back({width, height, columns, rows, ground, textured});
                }
            }
        }
    }
    return sheets;
}

} // namespace

TEST(IsometricTiles, AGuessAboveFourFifthsIsTheLayoutDrawn) {
    for (const IsometricSheet& s : isometricSheets()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawIsometricSheet(s));
        if (guess && guess->grid != drawnGrid(s)) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
    }
}

TEST(IsometricTiles, TheCellsAroundTheDiamondsAreFound) {
    // Cells as tall as the diamond, or square with a block standing on it.
    for (const IsometricSheet& s : isometricSheets()) {
        if (s.cellHeight != s.width / 2 && s.cellHeight != s.width) {
            continue;
        }
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawIsometricSheet(s));
        EXPECT_TRUE(guess && guess->grid == drawnGrid(s)) << described(guess);
    }
}

TEST(IsometricTiles, RowsOfTallCellsAreFoundWhereverTheDiamondsNarrowToTheirTips) {
    // Cells taller than their diamonds by a height that is no multiple of the width, blocks of
    // unlike heights standing on the diamonds: each row ends in the diamonds' lowest tips.
    for (const IsometricSheet& s : isometricSheets()) {
        if (s.cellHeight % s.width == 0 || s.cellHeight == s.width / 2) {
            continue;
        }
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawIsometricSheet(s));
        if (guess) {
            EXPECT_EQ(guess->grid.frameHeight, s.cellHeight) << described(guess);
            EXPECT_EQ(guess->grid.rows, s.rows) << described(guess);
        }
    }
}
