// Sheets of climbing figures whose left and right halves part along an empty stripe in some
// frames or all: where the halves tile the sheet as well as the whole frames do, a guess of
// anything but the whole frames is never sure, and as the halves of one figure differ more than
// one half does from frame to frame, the whole frames are guessed and the halves offered.
#include "imaging/grid_guess/pixel_grid_guess.h"

#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tavrel;

namespace {

enum class Stripe { EveryFrame, MostFrames, FewFrames };
enum class Halves { MirrorLike, Unlike };

struct FigureSheet {
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
    Stripe stripe;
    Halves halves;
    int inset;    // background kept between a figure and its cell's sides
    bool stacked; // the sheet turned a quarter: halves one above the other
    int wider;    // how much wider than the gap between figures the stripe is on each side
};

/// Whether frame i keeps the stripe down its middle empty.
bool striped(Stripe stripe, int i) {
    switch (stripe) {
    case Stripe::EveryFrame:
        return true;
    case Stripe::MostFrames:
        return i % 4 != 1;
    case Stripe::FewFrames:
        return i % 4 == 1;
    }
    return true;
}

/// A climbing figure in the w x h cell at x, y, frame i: on each side of a stripe down the middle
/// (twice the inset wide), an arm reaching up to the side and a leg reaching down, the pose
/// changing from frame to frame; a body across the stripe in frames that do not keep it.
/// Mirror-like halves reach up and down alike on both sides; unlike halves hold a rope and a
/// hand on the right.
void drawClimber(QPainter& p, const FigureSheet& s, int x, int y, int i) {
    const int w = s.cellWidth;
    const int h = s.cellHeight;
    const int half = w / 2;
    const int stripe = std::max(1, s.inset) + s.wider;
    const int left = x + s.inset;              // the left half's content, up to...
    const int reach = half - stripe - s.inset; // ...this wide
    const int right = x + half + stripe;       // the right half's
    const int pose = i % 4;
    const int limb = std::max(3, reach / 3);
    const QColor skin(220, 170, 120);
    const QColor cloth(60, 80 + 10 * (i % 6), 170);
    p.setPen(Qt::NoPen);
    const auto armAndLeg = [&](int x0, int phase, bool mirrored) {
        const int armY = y + 1 + phase * h / 12;
        const int legY = y + h / 2 + phase * h / 16;
        p.setBrush(skin);
        p.drawRect(x0, armY, reach, limb);
        p.setBrush(cloth);
        p.drawRect(mirrored ? x0 : x0 + reach - limb - 1, armY, limb + 1, legY - armY);
        p.drawRect(mirrored ? x0 + reach - limb : x0, legY, limb, y + h - 1 - legY);
    };
    armAndLeg(left, pose, false);
    if (s.halves == Halves::MirrorLike) {
        armAndLeg(right, (pose + 2) % 4, true);
    } else {
        p.setBrush(QColor(150, 110 + i % 3 * 10, 50));
        p.drawRect(right + reach / 2, y + 1 + i % 2, 2, h - 3);
        p.setBrush(skin);
        p.drawEllipse(QRect(right, y + h / 4 + pose * 2, reach, reach / 2 + 2));
    }
    if (!striped(s.stripe, i)) {
        p.setBrush(cloth.darker());
        p.drawRect(x + half - stripe - 2, y + h / 4, 2 * stripe + 4, h / 2);
    }
}

QImage uprightFigureSheet(const FigureSheet& s) {
    QImage sheet(s.columns * s.cellWidth, s.rows * s.cellHeight, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            drawClimber(p, s, c * s.cellWidth, r * s.cellHeight, r * s.columns + c);
        }
    }
    return sheet;
}

QImage figureSheet(const FigureSheet& s) {
    const QImage sheet = uprightFigureSheet(s);
    return s.stacked ? sheet.transformed(QTransform().rotate(90)) : sheet;
}

std::string described(const std::optional<PixelGridGuess>& guess) {
    return guess ? pixelGridMessage(*guess).toStdString() : std::string("no guess");
}

/// Every mix of stripe, halves, rows, widths, insets and stripe widths, upright and turned.
std::vector<FigureSheet> figureSheets() {
    std::vector<FigureSheet> sheets;
    for (const Stripe stripe : {Stripe::EveryFrame, Stripe::MostFrames, Stripe::FewFrames}) {
        for (const Halves halves : {Halves::MirrorLike, Halves::Unlike}) {
            for (const int rows : {1, 3, 8}) {
                for (const int width : {24, 32, 38, 48}) {
                    for (const int inset : {1, 2}) {
                        for (const bool stacked : {false, true}) {
                            const int columns = rows == 1 ? 8 : rows == 3 ? 6 : 1;
                            for (const int wider : {0, 2}) {
                                sheets.push_back({width, width * 2 / 3 + 8, columns, rows, stripe,
                                                  halves, inset, stacked, wider});
                            }
                        }
                    }
                }
            }
        }
    }
    return sheets;
}

std::string nameOf(const FigureSheet& s) {
    const char* stripes[] = {"every", "most", "few"};
    return std::string("stripe in ") + stripes[static_cast<int>(s.stripe)] + " frames, " +
           (s.halves == Halves::MirrorLike ? "mirror-like" : "unlike") + ", " +
           std::to_string(s.rows) + " rows of " + std::to_string(s.cellWidth) + "x" +
           std::to_string(s.cellHeight) + ", inset " + std::to_string(s.inset) +
           (s.stacked ? ", turned" : "") + (s.wider > 0 ? ", wide stripe" : "");
}

} // namespace

bool wholeFigures(const FigureSheet& s, const GridParams& grid) {
    const bool t = s.stacked;
    return grid.frameWidth == (t ? s.cellHeight : s.cellWidth) &&
           grid.frameHeight == (t ? s.cellWidth : s.cellHeight) &&
           grid.columns == (t ? s.rows : s.columns) && grid.rows == (t ? s.columns : s.rows) &&
           grid.sheetOffsetX == 0 && grid.sheetOffsetY == 0 && grid.horizontalSpacing == 0 &&
           grid.verticalSpacing == 0;
}

TEST(HalvedFigures, OnlyTheWholeFiguresAreGuessedForSure) {
    for (const auto& s : figureSheets()) {
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(figureSheet(s));
        if (guess && !wholeFigures(s, guess->grid)) {
            EXPECT_LE(guess->confidence, 0.75) << described(guess);
        }
    }
}

TEST(HalvedFigures, FiguresStripedInEveryFrameAreGuessedWholeWithTheHalvesOffered) {
    // Halves of figures tile the sheet just as well: the other reading. (A single column of
    // such figures shows no frame beside another to tell a half from a frame by, and is not
    // sure either way; nor is a stripe wider than the gaps between the figures, which may leave
    // the sheet without a grid.)
    for (const auto& s : figureSheets()) {
        if (s.stripe != Stripe::EveryFrame || s.columns < 2 || s.wider > 0) {
            continue;
        }
        SCOPED_TRACE(nameOf(s));
        const auto guess = guessGridFromPixels(figureSheet(s));
        ASSERT_TRUE(guess.has_value());
        EXPECT_TRUE(wholeFigures(s, guess->grid)) << described(guess);
        ASSERT_TRUE(guess->otherReading.has_value()) << described(guess);
        EXPECT_EQ(s.stacked ? guess->otherReading->frameHeight : guess->otherReading->frameWidth,
                  s.cellWidth / 2)
            << described(guess);
        EXPECT_LE(guess->confidence, 0.75) << described(guess);
    }
}
