/*
 * Checks guessGridFromPixels against sheets whose layout is known. The first test draws each
 * SheetLayout with drawSheet and expects exactly the grid it was drawn with, at a confidence above
 * 0.8. The second pastes a drawn sheet into a larger transparent canvas and expects the blank
 * cells after the last frame to be counted. The third expects no guess at all for images with no
 * repeating cells. The last checks the text pixelGridMessage builds.
 */
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace tavrel;
using namespace tavrel::test;

TEST(GuessGridFromPixels, FindsTheExactGridOfGeneratedSheets) {
    using B = Background;
    using S = Sprite;
    // Fields in order: name, columns, rows, frameWidth, frameHeight, offsetX, offsetY, spacingX,
    // spacingY, marginRight, marginBottom, background, sprite, lastRowFrames. For "solid colour,
    // margin and gaps" the sheet is 7 + 5*80 + 4*2 + 7 = 422 wide and 3 + 2*96 + 1*5 + 3 = 203
    // high.
    const SheetLayout layouts[] = {
        {"plain transparent grid", 4, 3, 32, 32, 0, 0, 0, 0, 0, 0, B::Transparent, S::Touching, 0},
        {"one-row strip of tall cells", 14, 1, 36, 57, 0, 0, 0, 0, 0, 0, B::Transparent,
         S::Touching, 0},
        {"one column", 1, 6, 40, 24, 0, 0, 0, 0, 0, 0, B::Transparent, S::Touching, 0},
        {"solid colour, margin and gaps", 5, 2, 80, 96, 7, 3, 2, 5, 7, 3, B::Solid, S::Touching, 0},
        {"gap on one axis, margin on the other", 6, 4, 20, 30, 0, 11, 4, 0, 0, 0, B::Transparent,
         S::Touching, 0},
        {"jpeg with margin and gaps", 6, 3, 48, 40, 5, 6, 3, 9, 5, 6, B::Jpeg, S::Touching, 0},
        {"strip with margin and gaps", 8, 1, 24, 24, 4, 4, 6, 0, 4, 4, B::Transparent, S::Touching,
         0},
        {"trailing margin only", 3, 2, 50, 30, 0, 0, 1, 1, 13, 17, B::Solid, S::Touching, 0},
        // Cells of a multiple of 8 pixels: the sprites' padding could otherwise as well be
        // margins and gaps laid out around smaller cells.
        {"padded sprites in full cells", 14, 1, 32, 56, 0, 0, 0, 0, 0, 0, B::Transparent, S::Padded,
         0},
        {"padded sprites on a solid colour", 4, 4, 64, 48, 0, 0, 0, 0, 0, 0, B::Solid, S::Padded,
         0},
        {"last row partly filled", 5, 3, 30, 30, 2, 2, 1, 1, 2, 2, B::Transparent, S::Touching, 2},
    };
    for (const SheetLayout& s : layouts) {
        SCOPED_TRACE(s.name);
        const QImage sheet = drawSheet(s);
        const auto guess = guessGridFromPixels(sheet);
        // ASSERT returns from the whole test, so a layout with no guess leaves the later layouts
        // unchecked.
        ASSERT_TRUE(guess.has_value());
        const GridParams& g = guess->grid;
        EXPECT_EQ(g.columns, s.columns);
        EXPECT_EQ(g.rows, s.rows);
        EXPECT_EQ(g.frameWidth, s.frameWidth);
        EXPECT_EQ(g.frameHeight, s.frameHeight);
        // The right and bottom margins have no field in GridParams; they only widen the sheet and
        // must not shift the offset found.
        EXPECT_EQ(g.sheetOffsetX, s.offsetX);
        EXPECT_EQ(g.sheetOffsetY, s.offsetY);
        EXPECT_EQ(g.horizontalSpacing, s.spacingX);
        EXPECT_EQ(g.verticalSpacing, s.spacingY);
        // The confidence must lie in (0.8, 1.0].
        EXPECT_GT(guess->confidence, 0.8);
        EXPECT_LE(guess->confidence, 1.0);
    }
}

TEST(GuessGridFromPixels, CountsTheBlankCellsAfterTheLastFrame) {
    // Touching cells from the sheet's corner that stop a whole number of cells short of its far
    // edge: the sheet was laid out for those cells too, left blank.
    using B = Background;
    using S = Sprite;
    // The canvas is wider or taller than the drawn sheet by whole cells. For example, 7 frames of
    // 24 on a canvas 240 wide should give 240 / 24 = 10 columns.
    const struct {
        SheetLayout drawn;
        int width, height;
    } cases[] = {
        {{"strip of 7 frames in 10 cells", 7, 1, 24, 24, 0, 0, 0, 0, 0, 0, B::Transparent,
          S::Touching, 0},
         240,
         24},
        {{"column of 6 frames in 9 cells", 1, 6, 20, 20, 0, 0, 0, 0, 0, 0, B::Transparent,
          S::Touching, 0},
         20,
         180},
        {{"5 x 2 frames in 5 x 4 cells", 5, 2, 32, 32, 0, 0, 0, 0, 0, 0, B::Transparent,
          S::Touching, 0},
         160,
         128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn.name);
        QImage sheet(c.width, c.height, QImage::Format_ARGB32);
        sheet.fill(Qt::transparent);
        QPainter p(&sheet);
        // The sheet sits at the top left, so the extra canvas stays transparent to the right and
        // below; the painter is ended before the image is read.
        p.drawImage(0, 0, drawSheet(c.drawn));
        p.end();
        const auto guess = guessGridFromPixels(sheet);
        ASSERT_TRUE(guess.has_value());
        // The integer division gives the expected counts: 180 / 20 = 9 rows for the column, and
        // 160 / 32 by 128 / 32 = 5 x 4 for the block. Offsets and spacings stay 0.
        EXPECT_EQ(guess->grid,
                  (GridParams{c.drawn.frameWidth * 1.0, c.drawn.frameHeight * 1.0, 0, 0, 0, 0,
                              c.width / c.drawn.frameWidth, c.height / c.drawn.frameHeight}))
            << described(guess);
    }
}

namespace {

// A single ellipse with a rectangle on it, which repeats nothing.
QImage singlePicture() {
    QImage image(200, 150, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setBrush(QColor(200, 120, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(10, 5, 180, 140));
    p.setBrush(QColor(20, 20, 200));
    p.drawRect(60, 40, 30, 70);
    return image;
}

/// Rectangles of many sizes packed into shelves, as a texture packer lays them out.
QImage packedAtlas() {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    // The fixed seed makes the atlas the same on every run. Sides range from 9 to 61, and shapes
    // on a shelf are 1 pixel apart.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(9, 61);
    int x = 0;
    int y = 0;
    int shelf = 0;
    while (true) {
        const int w = side(random);
        const int h = side(random);
        // When a shape overflows the right edge, a new shelf starts 1 pixel below the tallest
        // shape of the last one. Packing stops at the first shape that no longer fits below.
        if (x + w > 256) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        if (y + h > 256) {
            break;
        }
        p.setBrush(QColor::fromHsv(side(random) * 5, 200, 200));
        p.drawEllipse(QRect(x, y, w, h));
        x += w + 1;
        shelf = std::max(shelf, h);
    }
    return image;
}

} // namespace

TEST(GuessGridFromPixels, DeclinesWhatIsNoGrid) {
    QImage empty(64, 64, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    QImage flat(64, 64, QImage::Format_RGB32);
    flat.fill(qRgb(10, 20, 30));
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"null image", QImage()},        {"all transparent", empty},
        {"one flat colour", flat},       {"single picture", singlePicture()},
        {"packed atlas", packedAtlas()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.image);
        // Prints the unexpected guess, if there is one, to show what was wrongly found.
        EXPECT_FALSE(guess.has_value())
            << (guess ? pixelGridMessage(*guess).toStdString() : std::string());
    }
}

TEST(GuessGridFromPixels, MessageNamesAllEightNumbersAndTheConfidence) {
    PixelGridGuess guess;
    // Order: frame 36x57, offset 3,4, spacing 2,1, then 14 columns and 2 rows; the confidence
    // 0.874 is shown as 87 %.
    guess.grid = {36, 57, 3, 4, 2, 1, 14, 2};
    guess.confidence = 0.874;
    EXPECT_EQ(pixelGridMessage(guess),
              QStringLiteral("Detected from pixels: 14 x 2 cells of 36x57, offset 3,4, spacing "
                             "2,1 (confidence 87 %)"));
}
