// Frames that alternate between two poses repeat at twice their width: the pairs tile the sheet
// as well as the frames do. A guess of the pairs is never sure.
#include "guess_text.h"
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>

using namespace tavrel;
using namespace tavrel::test;

namespace {

struct Alternating {
    int width;
    int height;
    int columns;
    int rows;
    int inset; // background between a pose and its cell's sides
};

/// A flapping bird: wings up in even frames, down in odd ones, its body in the middle.
QImage drawAlternating(const Alternating& a) {
    QImage sheet(a.columns * a.width, a.rows * a.height, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < a.rows; ++r) {
        for (int c = 0; c < a.columns; ++c) {
            const int x = c * a.width + a.inset;
            const int y = r * a.height + a.inset;
            const int w = a.width - 2 * a.inset;
            const int h = a.height - 2 * a.inset;
            p.setBrush(QColor(80, 60 + 20 * r, 40));
            p.drawEllipse(QRect(x + w / 3, y + h / 3, w / 3, h / 3));
            const bool up = c % 2 == 0;
            p.drawPolygon(QPolygon({QPoint(x, up ? y : y + h - 1), QPoint(x + w / 3, y + h / 2),
                                    QPoint(x + w / 3, y + h / 2 + 2)}));
            p.drawPolygon(
                QPolygon({QPoint(x + w - 1, up ? y : y + h - 1), QPoint(x + 2 * w / 3, y + h / 2),
                          QPoint(x + 2 * w / 3, y + h / 2 + 2)}));
        }
    }
    return sheet;
}

} // namespace

TEST(AlternatingFrames, AGuessOfThePairsIsNeverSure) {
    const Alternating sheets[] = {
        {32, 32, 8, 1, 0}, {32, 32, 8, 3, 0},  {24, 24, 6, 2, 1},
        {48, 40, 4, 4, 2}, {40, 40, 10, 1, 1}, {32, 48, 6, 2, 0},
    };
    for (const Alternating& a : sheets) {
        SCOPED_TRACE(std::to_string(a.columns) + " x " + std::to_string(a.rows) + " of " +
                     std::to_string(a.width) + "x" + std::to_string(a.height));
        const auto guess = guessGridFromPixels(drawAlternating(a));
        if (guess && guess->grid.frameWidth != a.width) {
            EXPECT_LE(guess->confidence, 0.75) << described(guess);
        }
    }
}
