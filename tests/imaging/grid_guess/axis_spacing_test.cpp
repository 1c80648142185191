#include "imaging/grid_guess/pixel_grid_guess.h"
#include "sheet_layout.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tavrel;
using namespace tavrel::test;

// Touching cells between margins of different widths, or each at least half a cell: the cells
// start where the content does, not at half the space left over.
TEST(GuessGridFromPixels, KeepsTouchingCellsWhereTheirContentStartsInUnevenMargins) {
    using B = Background;
    using S = Sprite;
    const SheetLayout layouts[] = {
        {"rows, margins 8 and 6", 6, 4, 25, 12, 3, 8, 1, 0, 8, 6, B::Transparent, S::Touching, 0},
        {"columns, margins 7 and 7", 5, 2, 12, 57, 7, 4, 0, 2, 7, 7, B::Transparent, S::Touching,
         0},
        {"rows, margins 8 and 7", 2, 4, 39, 13, 5, 8, 1, 0, 5, 7, B::Transparent, S::Touching, 2},
    };
    for (const SheetLayout& s : layouts) {
        SCOPED_TRACE(s.name);
        const auto guess = guessGridFromPixels(drawSheet(s));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, gridOf(s)) << pixelGridMessage(*guess).toStdString();
    }
}

TEST(GuessGridFromPixels, PutsTouchingRowsInsideEvenMargins) {
    // Rows touching each other between margins as wide above and below, while the frames of the
    // first row stop short of its top: the cells start at the margin, not at the content.
    const SheetLayout layout = {
        "", 6, 4, 20, 30, 0, 9, 4, 0, 0, 9, Background::Transparent, Sprite::Touching, 0};
    QImage sheet = drawSheet(layout);
    for (int y = 9; y < 9 + 6; ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            sheet.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    const auto guess = guessGridFromPixels(sheet);
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(guess->grid, (GridParams{20, 30, 0, 9, 4, 0, 6, 4}))
        << pixelGridMessage(*guess).toStdString();
}

namespace {

/// Cells of different pictures (a disc, a bar, a cross or nothing, by cell) between grid lines
/// drawn in one colour; the lines along the sheet's edges only when bordered.
QImage drawLinedSheet(int columns, int rows, int cellWidth, int cellHeight, int line,
                      bool bordered) {
    const int edge = bordered ? line : 0;
    const int w = 2 * edge + columns * cellWidth + (columns - 1) * line;
    const int h = 2 * edge + rows * cellHeight + (rows - 1) * line;
    QImage sheet(w, h, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 255, 0));
    for (int c = bordered ? 0 : 1; c <= (bordered ? columns : columns - 1); ++c) {
        p.drawRect(c * (cellWidth + line) + edge - line, 0, line, h);
    }
    for (int r = bordered ? 0 : 1; r <= (bordered ? rows : rows - 1); ++r) {
        p.drawRect(0, r * (cellHeight + line) + edge - line, w, line);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRect cell(edge + c * (cellWidth + line), edge + r * (cellHeight + line),
                             cellWidth, cellHeight);
            p.setBrush(QColor::fromHsv((r * columns + c) * 37 % 360, 200, 200));
            switch ((r * columns + c) % 4) {
            case 0:
                p.drawEllipse(cell.adjusted(4, 6, -9, -2));
                break;
            case 1:
                p.drawRect(cell.adjusted(2, cellHeight / 2, -2, -3));
                break;
            case 2:
                p.drawRect(cell.adjusted(cellWidth / 2 - 2, 1, -cellWidth / 2 + 2, -1));
                p.drawRect(cell.adjusted(1, cellHeight / 2 - 2, -1, -cellHeight / 2 + 2));
                break;
            default:
                break; // an empty cell
            }
        }
    }
    return sheet;
}

} // namespace

TEST(GuessGridFromPixels, FindsCellsBetweenDrawnGridLines) {
    const struct {
        const char* name;
        QImage sheet;
        GridParams expected;
    } cases[] = {
        {"lines around every cell",
         drawLinedSheet(7, 3, 30, 20, 1, true),
         {30, 20, 1, 1, 1, 1, 7, 3}},
        {"thick lines between cells only",
         drawLinedSheet(5, 4, 24, 36, 2, false),
         {24, 36, 0, 0, 2, 2, 5, 4}},
        // Two rows have only two lines across, which the lines down vouch for.
        {"two rows, the closing line cut off",
         drawLinedSheet(3, 2, 30, 20, 1, true).copy(0, 0, 4 + 3 * 30, 1 + 2 * 20 + 1),
         {30, 20, 1, 1, 1, 1, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto guess = guessGridFromPixels(c.sheet);
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, c.expected) << pixelGridMessage(*guess).toStdString();
        EXPECT_GT(guess->confidence, 0.8);
    }
}

TEST(GuessGridFromPixels, FindsSpritesOfGrowingSizeByTheirMiddles) {
    // An explosion growing down a column: the background between the frames shrinks from cell
    // to cell, but each frame stays centred in its cell.
    QImage column(30, 5 * 30, QImage::Format_ARGB32);
    column.fill(Qt::transparent);
    QPainter p(&column);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 160, 20));
    const int radii[] = {2, 5, 8, 10, 12};
    for (int frame = 0; frame < 5; ++frame) {
        const int middle = frame * 30 + 15;
        p.drawEllipse(QPoint(15, middle), radii[frame], radii[frame]);
        if (frame % 2 == 1) {
            // A spark flying off, apart from the frame's ball of fire.
            p.drawRect(14, middle - radii[frame] - 3, 2, 1);
        }
    }
    p.end();
    const auto guess = guessGridFromPixels(column);
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(guess->grid, (GridParams{30, 30, 0, 0, 0, 0, 1, 5}))
        << pixelGridMessage(*guess).toStdString();
}
