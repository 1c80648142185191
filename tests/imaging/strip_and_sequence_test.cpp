/*
 * Tests two exports of grid cells. writeSpriteStrip lays the chosen cells side by side in one RGB
 * PNG without alpha and writes a JSON description beside it. writePngSequence writes each cell as
 * its own PNG with alpha in a frames subfolder. A two-cell sheet with known transparent and
 * half-transparent pixels shows how each export treats alpha, and the failure tests check that
 * nothing is left behind. A 300-cell run checks progress order, file numbering and the skipping of
 * cells without pixels.
 */
#include "imaging/png_sequence.h"
#include "imaging/sprite_strip.h"
#include "model/export_progress.h"
#include "model/file_naming.h"
#include "model/frame_grid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace tavrel;

namespace {

/// 4 x 2 sheet of two 2 x 2 cells: the left one opaque red with one half-transparent green
/// pixel, the right one blue with a transparent corner.
QImage twoCellSheet() {
    QImage sheet(4, 2, QImage::Format_ARGB32);
    sheet.fill(qRgb(255, 0, 0));
    sheet.setPixel(1, 1, qRgba(0, 200, 0, 128));
    for (int y = 0; y < 2; ++y) {
        for (int x = 2; x < 4; ++x) {
            sheet.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    sheet.setPixel(3, 0, qRgba(255, 255, 255, 0));
    return sheet;
}

// Two 2 x 2 cells: cells[0] is the red left cell and cells[1] the blue right one. The result is
// dereferenced unchecked, so these parameters must stay valid.
std::vector<FrameRect> twoCells() {
    GridParams g;
    g.frameWidth = g.frameHeight = 2;
    g.columns = 2;
    g.rows = 1;
    return *calculateFrames(g);
}

// Uses EXPECT because googletest's ASSERT macros compile only in functions returning void; a
// failed open gives an empty string.
QString readText(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(SpriteStrip, RgbStripBlendedOntoBlackWithJsonBeside) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("walk.png"));
    const std::vector<FrameRect> cells = twoCells();
    // Cells 1, 0, 1 make a 6 x 2 strip in that order; a cell may appear more than once.
    ASSERT_TRUE(writeSpriteStrip(twoCellSheet(), {cells[1], cells[0], cells[1]},
                                 QStringLiteral("walk"), png));

    const QImage strip(png);
    ASSERT_EQ(strip.size(), QSize(6, 2));
    EXPECT_FALSE(strip.hasAlphaChannel());
    EXPECT_EQ(strip.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(strip.pixel(1, 0), qRgb(0, 0, 0)); // transparent corner of cell 1
    EXPECT_EQ(strip.pixel(2, 0), qRgb(255, 0, 0));
    // Green 200 at alpha 128 blended onto black gives 200 * 128 / 255, about 100.
    EXPECT_EQ(strip.pixel(3, 1), qRgb(0, 100, 0)); // half-transparent green, darkened
    EXPECT_EQ(strip.pixel(4, 1), qRgb(0, 0, 255));

    // The JSON goes next to the PNG with the extension swapped. It lists each strip frame in strip
    // order with its source cell index and position.
    EXPECT_EQ(readText(dir.filePath(QStringLiteral("walk.json"))), QStringLiteral(R"({
  "name": "walk",
  "frameWidth": 2,
  "frameHeight": 2,
  "frameCount": 3,
  "frames": [
    {
      "index": 1,
      "x": 2,
      "y": 0,
      "width": 2,
      "height": 2
    },
    {
      "index": 0,
      "x": 0,
      "y": 0,
      "width": 2,
      "height": 2
    },
    {
      "index": 1,
      "x": 2,
      "y": 0,
      "width": 2,
      "height": 2
    }
  ]
})"));
}

TEST(SpriteStrip, FractionalCellsAndPathsWithoutPngExtension) {
    QImage sheet(130, 65, QImage::Format_ARGB32);
    sheet.fill(qRgb(1, 2, 3));
    GridParams g;
    // 64.5-pixel cells come out 64 x 64 here, so two cells make a 128 x 64 strip.
    g.frameWidth = g.frameHeight = 64.5;
    g.columns = 2;
    g.rows = 1;
    const Result<QImage> strip = buildSpriteStrip(sheet, *calculateFrames(g));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->size(), QSize(128, 64));

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("sheet"));
    ASSERT_TRUE(writeSpriteStrip(sheet, *calculateFrames(g), QStringLiteral("x"), png));
    EXPECT_EQ(QImage(png).size(), QSize(128, 64));
    // Without a .png extension, the JSON path is the given path plus .json.
    EXPECT_TRUE(QFile::exists(png + QStringLiteral(".json")));
}

TEST(SpriteStrip, FailuresWriteNothing) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of this path is a file, so the strip cannot be written.
    const QString png = dir.filePath(QStringLiteral("file/strip.png"));
    const Status s = writeSpriteStrip(twoCellSheet(), twoCells(), QStringLiteral("x"), png);
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.error().isEmpty());

    // A zero-width cell cannot be encoded, and the error says so.
    const std::vector<FrameRect> empty = {{0, 0, 0, 0, 0, 0.5, 2}};
    const QString png2 = dir.filePath(QStringLiteral("strip.png"));
    EXPECT_TRUE(writeSpriteStrip(twoCellSheet(), empty, QStringLiteral("x"), png2)
                    .error()
                    .contains(QStringLiteral("encode")));
    // Neither failure left a PNG or a JSON file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
}

TEST(PngSequence, NamesFolderAndTransparency) {
    QTemporaryDir dir;
    // The chosen folder does not exist yet, and the frames subfolder is made inside it.
    const QString chosen = dir.filePath(QStringLiteral("new/out"));
    const std::vector<FrameRect> cells = twoCells();
    const Result<QString> folder =
        writePngSequence(twoCellSheet(), {cells[1], cells[1], cells[0]},
                         sanitizeFileName(QStringLiteral("Walk Left")), chosen);
    ASSERT_TRUE(folder) << folder.error().toStdString();
    EXPECT_EQ(*folder, chosen + QStringLiteral("/frames"));
    // Files are named from the sanitized name and numbered by position in the list, not by cell
    // index.
    EXPECT_EQ(QDir(*folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("Walk_Left_0.png"), QStringLiteral("Walk_Left_1.png"),
                           QStringLiteral("Walk_Left_2.png")}));
    const QImage first(*folder + QStringLiteral("/Walk_Left_0.png"));
    ASSERT_TRUE(first.hasAlphaChannel());
    EXPECT_EQ(qAlpha(first.pixel(1, 0)), 0);
    EXPECT_EQ(first.pixel(0, 0), qRgb(0, 0, 255));
    const QImage last(*folder + QStringLiteral("/Walk_Left_2.png"));
    // Unlike the strip, the sequence keeps the half-transparent pixel's alpha.
    EXPECT_EQ(last.convertToFormat(QImage::Format_ARGB32).pixel(1, 1), qRgba(0, 200, 0, 128));
}

TEST(PngSequence, UnusableFolderFails) {
    QTemporaryDir dir;
    // A file named frames stands where the subfolder must go.
    QFile blocker(dir.filePath(QStringLiteral("frames")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Result<QString> r =
        writePngSequence(twoCellSheet(), twoCells(), QStringLiteral("a"), dir.path());
    EXPECT_FALSE(r);
}

TEST(PngSequence, LongListKeepsItsOrderAndSkipsEmptyCells) {
    // Far more cells than are made ahead of the writer, every third without pixels.
    constexpr int count = 300;
    QImage sheet(2 * count, 2, QImage::Format_ARGB32);
    for (int i = 0; i < count; ++i) {
        // Each cell has its own colour, with alpha falling from 255 to 106 by cell 299, so a file
        // written from the wrong cell would show.
        const QRgb colour = qRgba(i % 256, 255 - i % 256, (7 * i) % 256, 255 - i / 2);
        for (int y = 0; y < 2; ++y) {
            sheet.setPixel(2 * i, y, colour);
            sheet.setPixel(2 * i + 1, y, colour);
        }
    }
    std::vector<FrameRect> cells;
    for (int i = 0; i < count; ++i) {
        FrameRect cell;
        cell.index = cell.col = i;
        cell.left = 2.0 * i;
        // Every third cell has zero width and so no pixels.
        cell.cellWidth = i % 3 == 2 ? 0.0 : 2.0;
        cell.cellHeight = 2.0;
        cells.push_back(cell);
    }
    std::vector<std::int64_t> seen;
    ExportProgress progress(count,
                            [&seen](std::int64_t done, std::int64_t) { seen.push_back(done); });
    QTemporaryDir dir;
    const Result<QString> folder =
        writePngSequence(sheet, cells, QStringLiteral("f"), dir.path(), &progress);
    ASSERT_TRUE(folder) << folder.error().toStdString();
    // Progress counts skipped cells too, and reports done as 1, 2, ..., 300 in order.
    ASSERT_EQ(seen.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(seen[size_t(i)], i + 1);
        // Numbering follows list position, so skipped cells leave gaps in the file names.
        const QString path = *folder + QStringLiteral("/f_%1.png").arg(i);
        if (i % 3 == 2) {
            EXPECT_FALSE(QFile::exists(path)) << i;
            continue;
        }
        const QImage frame = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(frame.size(), QSize(2, 2)) << i;
        EXPECT_EQ(frame.pixel(1, 1), sheet.pixel(2 * i, 0)) << i;
    }
}
