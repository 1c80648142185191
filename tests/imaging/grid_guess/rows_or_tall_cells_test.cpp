// Rows of small pictures against one row of tall cells: a row of figures in two parts, one
// above the other, shows the same pixels as two rows of smaller pictures. A guess of either is
// sure only where it is the layout the sheet was drawn with.
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrel;

namespace {

enum class Kind {
    Badges,  // rows of small badges, one to a cell
    Figures, // one row of tall cells, each a figure in parts one above the other: a head, a
             // body and, in three parts, legs
};

struct Sheet {
    Kind kind;
    int columns;
    int rows; // rows of badges; for the figures, parts in each tall cell
    int cell; // side of a badge's cell; the tall cells are cell x rows * cell
};

/// A badge in the cell at x, y: a disc whose notch turns from cell to cell.
void drawBadge(QPainter& p, int x, int y, int cell, int i) {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(QColor(180, 40 + 15 * (i % 8), 60));
    p.drawEllipse(QRect(x + cell / 4, y + cell / 4, cell / 2, cell / 2));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setBrush(Qt::transparent);
    p.drawRect(x + cell / 4 + i % 4 * cell / 10, y + cell / 2 - 1, 3, 3);
}

QImage drawSheet(const Sheet& s) {
    QImage sheet(s.columns * s.cell, s.rows * s.cell, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int c = 0; c < s.columns; ++c) {
        const int x = c * s.cell;
        for (int r = 0; r < s.rows; ++r) {
            const int y = r * s.cell;
            const int i = r * s.columns + c;
            if (s.kind == Kind::Badges) {
                drawBadge(p, x, y, s.cell, i);
            } else if (r == 0) {
                // A head in the lower middle of the top part, nodding from frame to frame.
                p.setBrush(QColor(220, 170, 120));
                p.drawEllipse(
                    QRect(x + s.cell / 3, y + s.cell / 2 + c % 3, s.cell / 3, s.cell / 3));
            } else if (r == 1) {
                // The body, from the top of its part nearly to the bottom of it.
                p.setBrush(QColor(60, 90, 170));
                p.drawRect(x + s.cell / 4 - c % 2, y + 1, s.cell / 2 + c % 3,
                           s.cell * 3 / 4 + c % 2);
            } else {
                // Two legs, striding from frame to frame, down to the cell's bottom.
                p.setBrush(QColor(40, 40, 60));
                p.drawRect(x + s.cell / 3 - c % 3, y, 3, s.cell - (r + 1 < s.rows ? 2 : 0));
                p.drawRect(x + s.cell * 2 / 3 + c % 3 - 3, y, 3, s.cell - (r + 1 < s.rows ? 2 : 0));
            }
        }
    }
    return sheet;
}

GridParams truth(const Sheet& s) {
    if (s.kind == Kind::Badges) {
        return {double(s.cell), double(s.cell), 0, 0, 0, 0, s.columns, s.rows};
    }
    return {double(s.cell), double(s.rows * s.cell), 0, 0, 0, 0, s.columns, 1};
}

bool sameCells(const GridParams& a, const GridParams& b) {
    return a.frameWidth == b.frameWidth && a.frameHeight == b.frameHeight &&
           a.sheetOffsetX == b.sheetOffsetX && a.sheetOffsetY == b.sheetOffsetY &&
           (a.columns < 2 || a.horizontalSpacing == b.horizontalSpacing) &&
           (a.rows < 2 || a.verticalSpacing == b.verticalSpacing) && a.columns == b.columns &&
           a.rows == b.rows;
}

std::string described(const std::optional<PixelGridGuess>& guess) {
    return guess ? pixelGridMessage(*guess).toStdString() : std::string("no guess");
}

} // namespace

TEST(RowsOrTallCells, AGuessOtherThanTheLayoutDrawnIsNeverSure) {
    std::vector<Sheet> sheets;
    for (const Kind kind : {Kind::Badges, Kind::Figures}) {
        for (const int columns : {1, 4, 8}) {
            for (const int rows : {2, 3}) {
                for (const int cell : {16, 24, 32}) {
                    sheets.push_back({kind, columns, rows, cell});
                }
            }
        }
    }
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.kind)) + ": " + std::to_string(s.columns) +
                     " x " + std::to_string(s.rows) + " of " + std::to_string(s.cell));
        const auto guess = guessGridFromPixels(drawSheet(s));
        if (guess && !sameCells(guess->grid, truth(s))) {
            EXPECT_LE(guess->confidence, 0.75) << described(guess);
        }
    }
}
