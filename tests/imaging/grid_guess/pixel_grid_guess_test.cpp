#include "imaging/grid_guess/pixel_grid_guess.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace tavrel;

namespace {

enum class Background { Transparent, Solid, Jpeg /* white, saved as JPEG */ };
enum class Sprite {
    Touching,  // an ellipse touching all four cell edges, with a hole that moves per frame
    Padded,    // a smaller ellipse with a background border inside each cell
    Scattered, // a small diamond of its own size somewhere in each cell, reaching each cell
               // edge in some frame only
};

struct SheetLayout {
    const char* name;
    int columns, rows, frameWidth, frameHeight;
    int offsetX, offsetY, spacingX, spacingY;
    int marginRight, marginBottom;
    Background background;
    Sprite sprite;
    int lastRowFrames; // frames in the last row; 0 for a full row
};

const QRgb kSolid = qRgb(255, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

/// Draws the layout's sheet: frame i has an ellipse whose hole sits elsewhere in every frame.
QImage drawSheet(const SheetLayout& s) {
    const int w =
        s.offsetX + s.columns * s.frameWidth + (s.columns - 1) * s.spacingX + s.marginRight;
    const int h = s.offsetY + s.rows * s.frameHeight + (s.rows - 1) * s.spacingY + s.marginBottom;
    QImage sheet(w, h, QImage::Format_ARGB32);
    sheet.fill(s.background == Background::Transparent ? qRgba(0, 0, 0, 0)
               : s.background == Background::Solid     ? kSolid
                                                       : kWhite);
    const int inset = s.sprite == Sprite::Padded ? 3 : 0;
    std::mt19937 random(5);
    for (int r = 0; r < s.rows; ++r) {
        const int inRow = (r == s.rows - 1 && s.lastRowFrames > 0) ? s.lastRowFrames : s.columns;
        for (int c = 0; c < inRow; ++c) {
            const int frame = r * s.columns + c;
            const int x0 = s.offsetX + c * (s.frameWidth + s.spacingX);
            const int y0 = s.offsetY + r * (s.frameHeight + s.spacingY);
            if (s.sprite == Sprite::Scattered) {
                // The first frame sits in its cell's top left corner, the second in the bottom
                // right one, the others anywhere.
                const int bw = s.frameWidth / 4 + frame % 3 * 3;
                const int bh = s.frameHeight / 4 + frame % 4 * 2;
                const int u =
                    frame == 0   ? 0
                    : frame == 1 ? s.frameWidth - bw
                                 : std::uniform_int_distribution<int>(0, s.frameWidth - bw)(random);
                const int v =
                    frame == 0 ? 0
                    : frame == 1
                        ? s.frameHeight - bh
                        : std::uniform_int_distribution<int>(0, s.frameHeight - bh)(random);
                // A diamond reaching all four sides of its block.
                for (int y = v; y < v + bh; ++y) {
                    for (int x = u; x < u + bw; ++x) {
                        const double du = std::abs(x - u + 0.5 - bw / 2.0) / (bw / 2.0);
                        const double dv = std::abs(y - v + 0.5 - bh / 2.0) / (bh / 2.0);
                        if (du + dv <= 1.0) {
                            sheet.setPixel(x0 + x, y0 + y, qRgb(20 + 10 * (frame % 5), 160, 40));
                        }
                    }
                }
                continue;
            }
            const double rw = (s.frameWidth - 2 * inset) / 2.0;
            const double rh = (s.frameHeight - 2 * inset) / 2.0;
            const double holeU = s.frameWidth * (0.3 + 0.1 * (frame % 4));
            const double holeV = s.frameHeight * 0.5;
            for (int v = 0; v < s.frameHeight; ++v) {
                for (int u = 0; u < s.frameWidth; ++u) {
                    const double du = (u + 0.5 - s.frameWidth / 2.0) / rw;
                    const double dv = (v + 0.5 - s.frameHeight / 2.0) / rh;
                    const double hu = (u - holeU) / (s.frameWidth / 8.0);
                    const double hv = (v - holeV) / (s.frameHeight / 8.0);
                    if (du * du + dv * dv <= 1.0 && hu * hu + hv * hv > 1.0) {
                        sheet.setPixel(x0 + u, y0 + v, qRgba(20 + 10 * (frame % 5), 160, 40, 255));
                    }
                }
            }
        }
    }
    if (s.background == Background::Jpeg) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        sheet.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 85);
        QImage decoded;
        decoded.loadFromData(buffer.data(), "JPG");
        return decoded;
    }
    return sheet;
}

} // namespace

TEST(GuessGridFromPixels, FindsTheExactGridOfGeneratedSheets) {
    using B = Background;
    using S = Sprite;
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
        {"padded sprites in full cells", 14, 1, 36, 57, 0, 0, 0, 0, 0, 0, B::Transparent, S::Padded,
         0},
        {"padded sprites on a solid colour", 4, 4, 64, 48, 0, 0, 0, 0, 0, 0, B::Solid, S::Padded,
         0},
        {"last row partly filled", 5, 3, 30, 30, 2, 2, 1, 1, 2, 2, B::Transparent, S::Touching, 2},
    };
    for (const SheetLayout& s : layouts) {
        SCOPED_TRACE(s.name);
        const QImage sheet = drawSheet(s);
        const auto guess = guessGridFromPixels(sheet);
        ASSERT_TRUE(guess.has_value());
        const GridParams& g = guess->grid;
        EXPECT_EQ(g.columns, s.columns);
        EXPECT_EQ(g.rows, s.rows);
        EXPECT_EQ(g.frameWidth, s.frameWidth);
        EXPECT_EQ(g.frameHeight, s.frameHeight);
        EXPECT_EQ(g.sheetOffsetX, s.offsetX);
        EXPECT_EQ(g.sheetOffsetY, s.offsetY);
        EXPECT_EQ(g.horizontalSpacing, s.spacingX);
        EXPECT_EQ(g.verticalSpacing, s.spacingY);
        EXPECT_GT(guess->confidence, 0.8);
        EXPECT_LE(guess->confidence, 1.0);
    }
}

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

/// The grid a layout was drawn with.
GridParams gridOf(const SheetLayout& s) {
    return {double(s.frameWidth), double(s.frameHeight), double(s.offsetX), double(s.offsetY),
            double(s.spacingX),   double(s.spacingY),    s.columns,         s.rows};
}

// Gaps that only a fold over sparse sprites shows are found, but sparse sprites leave empty
// lines at other pitches by chance as well, so such a guess is never sure; nor may it be wrong
// and sure.
TEST(GuessGridFromPixels, FoldsTheGapsBetweenScatteredSpritesButIsNeverSure) {
    using B = Background;
    using S = Sprite;
    const SheetLayout exact[] = {
        {"scattered sprites, margin and gaps", 7, 5, 40, 30, 5, 3, 4, 2, 5, 3, B::Solid,
         S::Scattered, 0},
        {"scattered sprites on jpeg", 8, 4, 36, 28, 6, 4, 3, 6, 6, 4, B::Jpeg, S::Scattered, 0},
        {"scattered sprites in a strip", 9, 1, 36, 28, 6, 4, 3, 0, 6, 4, B::Solid, S::Scattered, 0},
    };
    for (const SheetLayout& s : exact) {
        SCOPED_TRACE(s.name);
        const auto guess = guessGridFromPixels(drawSheet(s));
        ASSERT_TRUE(guess.has_value());
        EXPECT_EQ(guess->grid, gridOf(s)) << pixelGridMessage(*guess).toStdString();
        EXPECT_LE(guess->confidence, 0.75);
    }
    // Layouts whose gaps fold at a wrong pitch by chance (six cells for eight sprites, four
    // columns for six): whatever is guessed must not be sure.
    const SheetLayout chance[] = {
        {"eight scattered sprites", 8, 1, 52, 47, 2, 6, 5, 1, 2, 5, B::Solid, S::Scattered, 0},
        {"six columns of scattered sprites", 6, 2, 17, 26, 7, 5, 0, 3, 5, 6, B::Transparent,
         S::Scattered, 0},
    };
    for (const SheetLayout& s : chance) {
        SCOPED_TRACE(s.name);
        if (const auto guess = guessGridFromPixels(drawSheet(s))) {
            EXPECT_LE(guess->confidence, 0.8) << pixelGridMessage(*guess).toStdString();
        }
    }
}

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
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(9, 61);
    int x = 0;
    int y = 0;
    int shelf = 0;
    while (true) {
        const int w = side(random);
        const int h = side(random);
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
        EXPECT_FALSE(guess.has_value())
            << (guess ? pixelGridMessage(*guess).toStdString() : std::string());
    }
}

TEST(GuessGridFromPixels, MessageNamesAllEightNumbersAndTheConfidence) {
    PixelGridGuess guess;
    guess.grid = {36, 57, 3, 4, 2, 1, 14, 2};
    guess.confidence = 0.874;
    EXPECT_EQ(pixelGridMessage(guess),
              QStringLiteral("Detected from pixels: 14 x 2 cells of 36x57, offset 3,4, spacing "
                             "2,1 (confidence 87 %)"));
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

TEST(GuessGridFromPixels, IsNeverSureWhereThePixelsHideTheCellEdges) {
    // One row of frames with a margin beside it; above and below the frames the background is
    // uneven, so it may be margin or padding inside the cells.
    QImage strip(4 + 6 * 30 + 4, 40, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setPen(Qt::NoPen);
    for (int c = 0; c < 6; ++c) {
        p.setBrush(QColor::fromHsv(c * 50, 200, 200));
        p.drawEllipse(QRect(4 + c * 30, 12, 30, 26));
    }
    p.end();
    const auto guess = guessGridFromPixels(strip);
    ASSERT_TRUE(guess.has_value());
    EXPECT_EQ(guess->grid.columns, 6);
    EXPECT_LE(guess->confidence, 0.8);
}

TEST(GuessGridFromPixels, IsNeverSureOfGapsThatSparseSpritesLeaveByChance) {
    // Short strokes from the middles of touching cells, each its own way: the empty columns
    // between them fold onto several pitches alike, none of them the cells'.
    const int side = 96;
    QImage strip(9 * side, side / 2, QImage::Format_RGB32);
    strip.fill(qRgb(40, 48, 64));
    QPainter p(&strip);
    p.setPen(QPen(QColor(150, 180, 240), 3));
    const QPoint ends[] = {{-40, 0},  {-30, -18}, {-20, 12}, {-8, -20}, {0, 20},
                           {10, -20}, {22, 14},   {34, -16}, {44, 2}};
    for (int c = 0; c < 9; ++c) {
        const QPoint middle(c * side + side / 2, side / 4);
        p.drawLine(middle, middle + ends[c]);
    }
    p.end();
    const auto guess = guessGridFromPixels(strip);
    if (guess) {
        EXPECT_LE(guess->confidence, 0.8) << pixelGridMessage(*guess).toStdString();
    }
}

namespace {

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
