/*
 * Tests how a sprite sheet is painted with its frame grid: bluish cell outlines over the image,
 * and numbered labels on half-transparent black backgrounds with white digits. Helpers build solid
 * images, paint chosen cells in list order through paintSheetAndGrid, and probe single pixels for
 * blue outlines, untouched grey image or darkened label backgrounds. Further cases cover how big
 * the numbers are drawn and when they are left out, and that painting only an exposed area gives
 * the same pixels as painting every cell. Others check that SheetCellIndex picks only cells near a
 * rectangle, that a new application font reaches an existing painter, and that differsFrom
 * compares by identity.
 */
#include "model/frame_grid.h"
#include "ui/common/sheet_cell_index.h"
#include "ui/common/sprite_sheet_painter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <numeric>
#include <random>

namespace tavrel {
namespace {

// The fill of the test images; a pixel still equal to it shows the image untouched by outlines or
// labels.
constexpr QRgb kGrey = 0xFF808080;

QImage solidImage(int w, int h, QRgb colour = kGrey) {
    // ARGB32 keeps exact colours, so pixel() reads back the fill unchanged.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Paints the given cells (list positions) of frames over image into a w x h picture.
QImage render(const QImage& image, const FrameList& frames, std::vector<std::size_t> cells, int w,
              int h, QRgb background = 0xFFFFFFFF) {
    // A white background by default keeps the blue outlines, the grey image and the darkened label
    // backgrounds apart.
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(background);
    QPainter painter(&target);
    CellDecorations decorations;
    // FrameList is dereferenced to its vector; only the listed positions are painted, in the given
    // order.
    paintSheetAndGrid(painter, image, *frames, cells, QRectF(0, 0, w, h), decorations);
    return target;
}

std::vector<std::size_t> allCells(const FrameList& frames) {
    // Fills 0 .. size-1, so every cell is painted and later cells land on top.
    std::vector<std::size_t> cells(frames->size());
    std::iota(cells.begin(), cells.end(), std::size_t{0});
    return cells;
}

bool isBluish(QRgb pixel) {
    // Blue must exceed red by more than 60; greys and white have equal channels and never count.
    return qBlue(pixel) > qRed(pixel) + 60;
}

TEST(SheetPainter, OutlinesAndLabelsOnA3x4Grid) {
    const QImage image = solidImage(192, 256);
    // paintAll's count of 12 and label 5 at (128, 64) show that the default grid has 64-pixel
    // cells, three to a row.
    const FrameList frames = calculateFrames(GridParams{});
    SpriteSheetGridPainter painter(image, frames);
    QImage target(192, 256, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter p(&target);
    EXPECT_EQ(painter.paintAll(p), 12u);
    p.end();

    // The top edge of cell 1 carries the blue outline; the inside of a cell is the image.
    EXPECT_TRUE(isBluish(target.pixel(100, 0))) << std::hex << target.pixel(100, 0);
    // x = 64 is the line between cells 0 and 1, so the vertical outline lies there.
    EXPECT_TRUE(isBluish(target.pixel(64, 100))) << std::hex << target.pixel(64, 100);
    // (100, 50) is inside cell 1, clear of its outline and its label.
    EXPECT_EQ(target.pixel(100, 50), kGrey);

    // Label 5: cell (128, 64); its background starts at (132, 68), black at half alpha.
    EXPECT_EQ(target.pixel(131, 68), kGrey);
    // The pixels just left of and just above the label corner stay grey, which pins the
    // background's corner at exactly (132, 68).
    EXPECT_EQ(target.pixel(132, 67), kGrey);
    const QRgb background = target.pixel(132, 68);
    // Half-alpha black over grey 128 gives 128 / 2 = 64 in each channel.
    EXPECT_NEAR(qRed(background), 64, 2);
    EXPECT_NEAR(qGreen(background), 64, 2);
    EXPECT_NEAR(qBlue(background), 64, 2);
    // The digit itself is white.
    int brightest = 0;
    // A 10 x 16 box from the label corner covers the digit.
    for (int y = 68; y < 84; ++y) {
        for (int x = 132; x < 142; ++x) {
            brightest = std::max(brightest, qGray(target.pixel(x, y)));
        }
    }
    EXPECT_GT(brightest, 200);
}

TEST(SheetPainter, LaterCellsAreDrawnOverEarlierOnes) {
    // Cell 1 starts at x = 60, so its label covers cell 0's right outline at x = 64.
    GridParams grid;
    // A spacing of -4 starts cell 1 at 64 - 4 = 60, so its label at 60 + 4 = 64 lies over cell 0's
    // right outline.
    grid.columns = 2;
    grid.rows = 1;
    grid.horizontalSpacing = -4;
    const FrameList frames = calculateFrames(grid);
    const QImage image = solidImage(128, 64);
    const QImage onlyFirst = render(image, frames, {0}, 140, 70);
    const QImage both = render(image, frames, {0, 1}, 140, 70);

    // Just below the label's top edge, above the digit: cell 1's label background darkens
    // cell 0's outline to half.
    const QRgb under = onlyFirst.pixel(64, 5);
    const QRgb over = both.pixel(64, 5);
    ASSERT_TRUE(isBluish(under));
    // Half-alpha black halves every channel of the outline beneath it.
    EXPECT_NEAR(qRed(over), qRed(under) / 2, 2);
    EXPECT_NEAR(qBlue(over), qBlue(under) / 2, 2);
}

TEST(SheetPainter, CellsBeyondTheImageAreDrawn) {
    GridParams grid;
    grid.columns = 2;
    grid.rows = 1;
    const FrameList frames = calculateFrames(grid);
    // Two 64-pixel cells reach x = 128, but the image is only 64 wide, so cell 1 lies over the
    // white target.
    const QImage target = render(solidImage(64, 64), frames, allCells(frames), 160, 80);
    EXPECT_TRUE(isBluish(target.pixel(100, 0)));
    // x = 128 is cell 1's right outline, entirely outside the image.
    EXPECT_TRUE(isBluish(target.pixel(128, 30)));
    // Label 1 at (68, 4) over the white, empty part.
    EXPECT_NEAR(qGray(target.pixel(68, 4)), 128, 3);
}

TEST(SheetPainter, NumbersShrinkWithTheCellAndAreLeftOutWhereTheyDoNotFit) {
    struct Case {
        double side;
        int size; // 0: no numbers
    };
    // Label size per square cell: 12 pixels for sides of 27 and up, 9 at 20, 7 at 16, and none at
    // 15 or less.
    for (const Case c :
         {Case{64, 12}, Case{27, 12}, Case{20, 9}, Case{16, 7}, Case{15, 0}, Case{4, 0}}) {
        EXPECT_EQ(cellLabelPixelSize(c.side, c.side), c.size) << c.side;
    }
    // A 64 x 16 cell gets the size for 16, the same as a 16 x 16 cell.
    EXPECT_EQ(cellLabelPixelSize(64, 16), 7) << "the smaller side counts";

    // Whether a number's dark background shows in the cell: 16-pixel cells take one or two
    // digits, not four; numbers on 8-pixel cells are left out.
    const auto labelled = [](double side, std::int64_t index) {
        // A single cell of side x side carrying the given index, so the digit count of its number
        // can be varied.
        const FrameList frames = std::make_shared<const std::vector<FrameRect>>(
            std::vector<FrameRect>{FrameRect{index, 0, 0, 0, 0, side, side}});
        // The painter picks the numbers' size from the cells.
        const int n = static_cast<int>(side);
        SpriteSheetGridPainter painter(solidImage(n, n, 0xFFFFFFFF), frames);
        QImage target(n, n, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
        QPainter p(&target);
        painter.paintAll(p);
        p.end();
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 2; x < target.width() - 2; ++x) {
                // On the white image, a dark pixel that is not bluish can only belong to a label's
                // background.
                if (qGray(target.pixel(x, y)) < 140 && !isBluish(target.pixel(x, y))) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(labelled(16, 7));
    EXPECT_TRUE(labelled(16, 42));
    // At 16 pixels a four-digit number like 4095 does not fit and is left out, while 7 and 42 fit.
    EXPECT_FALSE(labelled(16, 4095));
    EXPECT_FALSE(labelled(8, 3));
    // The same four digits fit in a 64-pixel cell.
    EXPECT_TRUE(labelled(64, 4095));
}

TEST(SheetPainter, ADenseSheetZoomedFarOutShowsOnlyOutlines) {
    GridParams grid;
    grid.frameWidth = 32;
    grid.frameHeight = 32;
    grid.columns = 4;
    grid.rows = 4;
    const FrameList frames = calculateFrames(grid);
    SpriteSheetGridPainter painter(solidImage(128, 128, 0xFFFFFFFF), frames);
    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter p(&target);
    // 32-pixel cells would take 12-pixel numbers, but drawn at half scale these are 6 on screen,
    // so the painter leaves them out.
    p.scale(0.5, 0.5); // numbers of 12 pixels would be 6 on screen
    painter.paintAll(p);
    p.end();
    int dark = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            dark += qGray(target.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    // No pixel is darker than grey 100, so no label background was drawn; the outlines remain.
    EXPECT_EQ(dark, 0);
}

TEST(SheetPainter, NullImageDrawsOnlyTheGrid) {
    const FrameList frames = calculateFrames(GridParams{});
    // A null image leaves the white background inside the cells while the outlines are still
    // drawn.
    const QImage target = render(QImage(), frames, allCells(frames), 200, 260);
    EXPECT_TRUE(isBluish(target.pixel(100, 0)));
    EXPECT_EQ(target.pixel(100, 50), 0xFFFFFFFFu);
}

// Painting only what an area exposes must give the same pixels there as painting every cell.
struct CullCase {
    const char* name;
    FrameList frames;
    QRectF exposed;
};

// A fixed seed makes the shuffle the same on every run; the shuffled order and one wider cell
// break the even row-by-row layout of a grid.
FrameList irregularList() {
    GridParams grid;
    grid.frameWidth = 20;
    grid.frameHeight = 20;
    grid.columns = 20;
    grid.rows = 20;
    auto cells = *calculateFrames(grid);
    std::mt19937 random(7);
    std::shuffle(cells.begin(), cells.end(), random);
    // Cell at list position 3 becomes 20 + 35 = 55 pixels wide and overlaps its neighbours.
    cells[3].cellWidth += 35;
    return std::make_shared<const std::vector<FrameRect>>(std::move(cells));
}

FrameList gridList(double size, double spacing, std::int64_t count) {
    GridParams grid;
    grid.frameWidth = size;
    grid.frameHeight = size;
    // Fractional and negative offsets put cell edges between pixels and partly off the sheet.
    grid.sheetOffsetX = 3.5;
    grid.sheetOffsetY = -2;
    grid.horizontalSpacing = spacing;
    grid.verticalSpacing = spacing;
    grid.columns = count;
    grid.rows = count;
    return calculateFrames(grid);
}

TEST(SheetPainter, PaintingTheExposedAreaMatchesPaintingEverything) {
    const CullCase cases[] = {
        {"regular", gridList(16, 0, 64), QRectF(201.5, 133.25, 180, 120)},
        {"fractional cells", gridList(16.6667, 0, 64), QRectF(90, 300, 150, 90)},
        {"overlapping", gridList(24, -10, 64), QRectF(150, 150, 160, 100)},
        {"all in one place", gridList(30, -30, 20), QRectF(0, 0, 60, 60)},
        {"shuffled, one cell wider", irregularList(), QRectF(50, 50, 200, 150)},
    };
    const QImage image = solidImage(400, 400);
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounds outward to whole pixels, e.g. (201.5, 133.25, 180, 120) becomes x 201 to 382 and
        // y 133 to 254, a 181 x 121 area.
        const QRect area = c.exposed.toAlignedRect();
        auto paint = [&](bool everything) {
            QImage target(area.size(), QImage::Format_ARGB32_Premultiplied);
            target.fill(Qt::white);
            QPainter p(&target);
            // Moves the area's top-left corner to the target's origin, so both paints cover
            // exactly the same pixels.
            p.translate(-area.topLeft());
            SpriteSheetPainter painter(image, c.frames);
            // paint draws only the cells the area exposes and returns how many it drew; paintAll
            // draws every cell.
            const std::size_t drawn = everything ? painter.paintAll(p) : painter.paint(p, area);
            return std::make_pair(target, drawn);
        };
        const auto [culled, culledCount] = paint(false);
        const auto [full, fullCount] = paint(true);
        EXPECT_EQ(culled, full);
        EXPECT_EQ(fullCount, c.frames->size());
        // A nonzero culled count keeps the pixel comparison from passing on two blank pictures.
        EXPECT_GT(culledCount, 0u);
    }
}

TEST(SheetPainter, BigGridVisitsOnlyCellsNearTheExposedArea) {
    const FrameList frames = gridList(16, 0, 256); // 65,536 cells
    // The margins widen each cell's reach, 2 to the left and top, 40 to the right and 20 below, so
    // cells whose labels reach into the rectangle count too.
    SheetCellIndex index(*frames, QMarginsF(2, 2, 40, 20));
    ASSERT_TRUE(index.isRegularGrid());
    std::vector<std::size_t> cells;
    index.cellsTouching(QRectF(1000, 1000, 800, 600), cells);
    // 800 x 600 shows about 51 x 39 cells, plus those whose labels reach in.
    EXPECT_GT(cells.size(), 51u * 39u);
    // The upper bound allows only a few extra columns and rows beyond those the rectangle itself
    // shows.
    EXPECT_LT(cells.size(), 56u * 42u);
    // Ascending positions keep list order, so later cells are still painted over earlier ones.
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));

    // This rectangle lies wholly above and left of the grid, and the same vector is cleared to
    // empty.
    index.cellsTouching(QRectF(-500, -500, 100, 100), cells);
    EXPECT_TRUE(cells.empty());
}

TEST(SheetPainter, AnotherApplicationFontRedrawsTheNumbersInIt) {
    const QFont original = QApplication::font();
    const FrameList frames = calculateFrames(GridParams{});
    const QImage image = solidImage(192, 256);
    auto paintWith = [&](SpriteSheetPainter& painter) {
        QImage target(192, 256, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
        QPainter p(&target);
        painter.paintAll(p);
        return target;
    };
    // Built before the font changes; it must still redraw its numbers in the new font.
    SpriteSheetPainter kept(image, frames);
    const QImage before = paintWith(kept);

    QFont other = original;
    other.setFamily(QStringLiteral("DejaVu Serif"));
    other.setPointSizeF(original.pointSizeF() + 3);
    QApplication::setFont(other);
    SpriteSheetPainter fresh(image, frames);
    const QImage expected = paintWith(fresh);
    const QImage after = paintWith(kept);
    // Restored before the checks, so a failing check cannot leave the other font for later tests.
    QApplication::setFont(original);

    // Without a visible difference, the comparison below could not fail.
    EXPECT_NE(expected, before) << "the other font should change the numbers";
    EXPECT_EQ(after, expected);
}

TEST(SheetPainter, RepaintsOnlyForAnotherImageOrList) {
    const QImage image = solidImage(10, 10);
    const FrameList frames = calculateFrames(GridParams{});
    const SpriteSheetPainter painter(image, frames);
    EXPECT_FALSE(painter.differsFrom(image, frames));
    // Copies of the same image and list count as the same; a freshly calculated equal list or an
    // equal but separate image counts as different.
    EXPECT_FALSE(painter.differsFrom(QImage(image), FrameList(frames)));
    EXPECT_TRUE(painter.differsFrom(image, calculateFrames(GridParams{})));
    EXPECT_TRUE(painter.differsFrom(solidImage(10, 10), frames));
}

} // namespace
} // namespace tavrel
