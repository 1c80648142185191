// Sheets of cells 8 to 12 pixels wide: icons, the letters of a small font, terrain tiles; touching,
// parted by gaps of background, with a margin, on a transparent or keyed background. A guess above
// four fifths is the layout drawn, and a person's first reading of gapped icons and tiles is found.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;

namespace {

enum class SmallPicture {
    Icon,   // a disc filling its cell, a notch moving from cell to cell
    Letter, // strokes one pixel wide, some along the cell's edges, all its height
    Tile,   // every pixel drawn, in a texture that differs from tile to tile
};

struct SmallSheet {
    SmallPicture picture;
    int cell;
    int columns;
    int rows;
    int offset;
    int spacing;
    bool keyed; // margin and gaps a flat magenta around transparent cells
};

/// Whether the pixel x, y of the cell of side n holding picture i is drawn.
bool drawn(SmallPicture picture, int n, int i, int x, int y) {
    // A number whose bits follow no pattern, the same for the same picture.
    const unsigned bits = static_cast<unsigned>(i + 1) * 2654435761U;
    switch (picture) {
    case SmallPicture::Icon: {
        const double dx = x - (n - 1) / 2.0;
        const double dy = y - (n - 1) / 2.0;
        const double radius = n / 2.0 + 0.3 - (i % 3 == 0 ? 1 : 0);
        return dx * dx + dy * dy <= radius * radius && !(x == 2 + i % (n - 4) && y == n / 2);
    }
    case SmallPicture::Letter: {
        const bool bit[] = {(bits >> 3 & 1U) != 0, (bits >> 5 & 1U) != 0,  (bits >> 7 & 1U) != 0,
                            (bits >> 9 & 1U) != 0, (bits >> 11 & 1U) != 0, (bits >> 13 & 1U) != 0,
                            (bits >> 15 & 1U) != 0};
        return (bit[0] && x == 0) || (bit[1] && x == n - 1) || (bit[2] && y == 0) ||
               (bit[3] && y == n / 2) || (bit[4] && y == n - 1) || (bit[5] && x == y) ||
               (bit[6] && x == n / 2 - 1) || (x == 0 && y >= n / 2);
    }
    case SmallPicture::Tile:
        return true;
    }
    return false;
}

QImage drawSmallSheet(const SmallSheet& s) {
    const int width = 2 * s.offset + s.columns * s.cell + (s.columns - 1) * s.spacing;
    const int height = 2 * s.offset + s.rows * s.cell + (s.rows - 1) * s.spacing;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(s.keyed ? qRgb(255, 0, 255) : qRgba(0, 0, 0, 0));
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const int i = r * s.columns + c;
            const int x0 = s.offset + c * (s.cell + s.spacing);
            const int y0 = s.offset + r * (s.cell + s.spacing);
            for (int y = 0; y < s.cell; ++y) {
                for (int x = 0; x < s.cell; ++x) {
                    QRgb colour = qRgba(0, 0, 0, 0);
                    if (drawn(s.picture, s.cell, i, x, y)) {
                        const int grain = static_cast<int>((x * 7 + y * 13 + i * 5) % 40);
                        colour =
                            s.picture == SmallPicture::Letter ? qRgb(255, 255, 255)
                            : s.picture == SmallPicture::Icon
                                ? qRgb(60 + 20 * (i % 7), 160, 200 - 10 * (i % 5))
                                : qRgb(60 + grain + 10 * (i % 4), 120 + grain, 40 + i % 3 * 30);
                    }
                    sheet.setPixel(x0 + x, y0 + y, colour);
                }
            }
        }
    }
    return sheet;
}

/// The layout drawn, spacing counted only between two cells or more.
bool drawnLayout(const SmallSheet& s, const GridParams& grid) {
    return grid.frameWidth == s.cell && grid.frameHeight == s.cell && grid.columns == s.columns &&
           grid.rows == s.rows && grid.sheetOffsetX == s.offset && grid.sheetOffsetY == s.offset &&
           (s.columns < 2 || grid.horizontalSpacing == s.spacing) &&
           (s.rows < 2 || grid.verticalSpacing == s.spacing);
}

std::string nameOf(const SmallSheet& s) {
    const char* pictures[] = {"icons", "letters", "tiles"};
    return std::to_string(s.columns) + " x " + std::to_string(s.rows) + " " +
           pictures[static_cast<int>(s.picture)] + " of " + std::to_string(s.cell) + ", offset " +
           std::to_string(s.offset) + ", spacing " + std::to_string(s.spacing) +
           (s.keyed ? ", keyed" : "");
}

std::vector<SmallSheet> smallSheets() {
    std::vector<SmallSheet> sheets;
    struct Layout {
        int offset;
        int spacing;
        bool keyed;
    };
    const Layout layouts[] = {{0, 0, false}, {0, 1, false}, {1, 1, false},
                              {1, 1, true},  {2, 2, false}, {4, 2, true}};
    for (const SmallPicture picture :
         {SmallPicture::Icon, SmallPicture::Letter, SmallPicture::Tile}) {
        for (int cell = 8; cell <= 12; ++cell) {
            for (const auto& [columns, rows] :
                 {std::pair(4, 1), std::pair(8, 1), std::pair(16, 1), std::pair(4, 4),
                  std::pair(8, 6), std::pair(16, 8)}) {
                for (const Layout& layout : layouts) {
                    sheets.push_back({picture, cell, columns, rows, layout.offset, layout.spacing,
                                      layout.keyed});
                }
            }
        }
    }
    return sheets;
}

} // namespace

TEST(SmallCells, AGuessAboveFourFifthsIsTheLayoutDrawn) {
    // Letters whose strokes run the whole height of a single row are no grid lines.
    for (const SmallSheet& s : smallSheets()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawSmallSheet(s));
        if (guess && !drawnLayout(s, guess->grid)) {
            EXPECT_LE(guess->confidence, 0.8) << described(guess);
        }
    }
}

TEST(SmallCells, GappedIconsAndTilesAreFound) {
    for (const SmallSheet& s : smallSheets()) {
        if (s.picture == SmallPicture::Letter || s.spacing == 0 || s.columns * s.rows < 8) {
            continue;
        }
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(drawSmallSheet(s));
        EXPECT_TRUE(guess && drawnLayout(s, guess->grid)) << described(guess);
    }
}
