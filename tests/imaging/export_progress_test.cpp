/*
 * Tests ExportProgress on its own and as used by the GIF encoder, the sprite-strip writer and the
 * PNG-sequence writer. An ExportProgress counts finished frames against a total; cancel succeeds
 * only before beginCommit, and after it cancel is refused. Each writer takes an optional progress
 * pointer and reports every frame. On a cancel, each writer returns kExportCancelled and leaves
 * behind no output of its own. RowSheet supplies a one-row sheet of 8 x 8 cells, and
 * CancellingProgress cancels from inside the progress callback, as a user pressing Cancel
 * mid-export would.
 */
#include "imaging/gif_encoder.h"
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

#include <cstring>

using namespace tavrel;

namespace {

/// 8 x 8 cells in one row, each a colour of its own.
struct RowSheet {
    QImage sheet;
    std::vector<FrameRect> cells;

    // Each cell is filled with one colour computed from its index, so neighbouring frames differ
    // in their pixels.
    explicit RowSheet(int count) : sheet(8 * count, 8, QImage::Format_ARGB32) {
        for (int i = 0; i < count; ++i) {
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    sheet.setPixel(8 * i + x, y, qRgb(10 * i, 255 - 10 * i, 7 * i));
                }
            }
        }
        // The grid is count columns of 8 x 8 in a single row, which covers the sheet exactly.
        GridParams g;
        g.frameWidth = g.frameHeight = 8;
        g.columns = count;
        g.rows = 1;
        cells = *calculateFrames(g);
    }
};

/// A progress that asks to stop once `after` frames are done, as a user pressing "Cancel"
/// while the export runs.
struct CancellingProgress {
    ExportProgress progress;
    // The callback captures this and calls cancel on the member it was passed to. The object must
    // therefore stay where it was built, so the tests use it through a reference rather than a
    // copy.
    CancellingProgress(std::int64_t total, std::int64_t after)
        : progress(total, [this, after](std::int64_t done, std::int64_t) {
              // With after = 3, the callback that reports the third done frame cancels, which is
              // why the strip test expects done() to stay at 3.
              if (done >= after) {
                  progress.cancel();
              }
          }) {}
};

bool hasLoopExtension(const QByteArray& gif) {
    // Looks for the name of the NETSCAPE2.0 application block, the GIF extension that asks viewers
    // to loop.
    return gif.contains("NETSCAPE2.0");
}

} // namespace

// Cancel and beginCommit exclude each other in both orders: a cancel before committing blocks
// writing, and committing first makes cancel return false and leaves cancelled() false.
TEST(ExportProgress, CancelIsRefusedOnceWritingStarts) {
    ExportProgress running(3);
    EXPECT_TRUE(running.cancel());
    EXPECT_TRUE(running.cancelled());
    EXPECT_FALSE(running.beginCommit()) << "a cancelled export must not write";

    ExportProgress writing(3);
    EXPECT_TRUE(writing.beginCommit());
    EXPECT_FALSE(writing.cancel());
    EXPECT_FALSE(writing.cancelled());
    EXPECT_TRUE(writing.committing());
}

// Uncancelled runs must report exactly the total of 5. The strip must end in the committing state,
// and the sequence puts its five files in a frames subfolder of the chosen path.
TEST(ExportProgress, WritersCountEveryFrameAndFinishUncancelled) {
    const RowSheet row(5);
    QTemporaryDir dir;

    ExportProgress gif(5);
    ASSERT_TRUE(encodeGifOfCells(row.sheet, row.cells, 10, GifPlayback::Looped, &gif));
    EXPECT_EQ(gif.done(), 5);

    ExportProgress strip(5);
    ASSERT_TRUE(writeSpriteStrip(row.sheet, row.cells, QStringLiteral("s"),
                                 dir.filePath(QStringLiteral("s.png")), &strip));
    EXPECT_EQ(strip.done(), 5);
    EXPECT_TRUE(strip.committing());

    ExportProgress frames(5);
    ASSERT_TRUE(writePngSequence(row.sheet, row.cells, QStringLiteral("f"), dir.path(), &frames));
    EXPECT_EQ(frames.done(), 5);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("frames"))).entryList(QDir::Files).size(), 5);
}

TEST(ExportProgress, CancelMidwayWritesNothingAndKeepsEarlierFiles) {
    const RowSheet row(40);
    QTemporaryDir dir;

    // GIF: the encoder stops and gives the cancel as its error.
    {
        CancellingProgress cancelling(40, 3);
        ExportProgress& progress = cancelling.progress;
        const Result<QByteArray> gif =
            encodeGifOfCells(row.sheet, row.cells, 10, GifPlayback::Looped, &progress);
        ASSERT_FALSE(gif);
        EXPECT_EQ(gif.error(), kExportCancelled);
        // The encoder may stop anywhere short of the end, so only done() below 40 is required.
        EXPECT_LT(progress.done(), 40);
    }

    // Strip: neither the PNG nor the JSON appears.
    {
        CancellingProgress cancelling(40, 3);
        ExportProgress& progress = cancelling.progress;
        const QString png = dir.filePath(QStringLiteral("strip.png"));
        const Status s =
            writeSpriteStrip(row.sheet, row.cells, QStringLiteral("strip"), png, &progress);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), kExportCancelled);
        EXPECT_FALSE(QFile::exists(png));
        EXPECT_FALSE(QFile::exists(spritesheetJsonPath(png)));
        // Unlike the GIF encoder, the strip writer stops at exactly the frame whose report
        // cancelled it.
        EXPECT_EQ(progress.done(), 3);
    }

    // PNG sequence into a new folder: no file, and the folder it made is gone again.
    {
        CancellingProgress cancelling(40, 5);
        ExportProgress& progress = cancelling.progress;
        const QString chosen = dir.filePath(QStringLiteral("new"));
        ASSERT_TRUE(QDir().mkpath(chosen));
        const Result<QString> out =
            writePngSequence(row.sheet, row.cells, QStringLiteral("walk"), chosen, &progress);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.error(), kExportCancelled);
        // The chosen folder existed beforehand, but the frames subfolder the writer created must
        // be removed again.
        EXPECT_FALSE(QDir(chosen + QStringLiteral("/frames")).exists());
    }

    // PNG sequence over an earlier export: its files stay exactly as they were.
    {
        const QString chosen = dir.filePath(QStringLiteral("old"));
        // The earlier two-frame export leaves walk_0 and walk_1. The cancelled run with reversed
        // cells would write walk_0 with different pixels, so an unchanged image shows nothing was
        // replaced.
        ASSERT_TRUE(writePngSequence(row.sheet, {row.cells[0], row.cells[1]},
                                     QStringLiteral("walk"), chosen));
        const QString first = chosen + QStringLiteral("/frames/walk_0.png");
        const QImage before(first);
        CancellingProgress cancelling(40, 5);
        ExportProgress& progress = cancelling.progress;
        std::vector<FrameRect> reversed(row.cells.rbegin(), row.cells.rend());
        ASSERT_FALSE(
            writePngSequence(row.sheet, reversed, QStringLiteral("walk"), chosen, &progress));
        EXPECT_EQ(QDir(chosen + QStringLiteral("/frames")).entryList(QDir::Files),
                  QStringList({QStringLiteral("walk_0.png"), QStringLiteral("walk_1.png")}));
        EXPECT_EQ(QImage(first), before);
    }
}

TEST(ExportProgress, FailedPngSequenceLeavesNoFileOfItsOwn) {
    const RowSheet row(4);
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("c"));
    // walk_2.png is a folder, so the third frame cannot be put in place.
    ASSERT_TRUE(QDir().mkpath(chosen + QStringLiteral("/frames/walk_2.png/x")));
    const Result<QString> out =
        writePngSequence(row.sheet, row.cells, QStringLiteral("walk"), chosen);
    ASSERT_FALSE(out);
    QStringList files = QDir(chosen + QStringLiteral("/frames")).entryList(QDir::Files);
    EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
}

TEST(GifEncoder, LoopingExtensionOnlyWhenLooped) {
    const RowSheet row(3);
    // Playback is left at its default here, which the check below shows includes the loop
    // extension.
    const Result<QByteArray> looped = encodeGifOfCells(row.sheet, row.cells, 10);
    const Result<QByteArray> once = encodeGifOfCells(row.sheet, row.cells, 10, GifPlayback::Once);
    ASSERT_TRUE(looped);
    ASSERT_TRUE(once);
    EXPECT_TRUE(hasLoopExtension(*looped));
    EXPECT_FALSE(hasLoopExtension(*once));
    // Same frames otherwise: the once file is the looped one without the 19-byte extension.
    EXPECT_EQ(looped->size() - once->size(), 19);
}
