/*
 * Tests the batch converter, first through its pure helpers and then through whole runs. The
 * helpers cover output-size arithmetic, entry naming, the user-facing texts and the timestamped
 * ZIP names. Whole runs go through convertToZip, which opens a ZipFileWriter in a temporary
 * folder, calls convertBatch, finishes the archive only when the run is ok, and reads it back. The
 * BatchRun fixture writes each input as a real file in its own temporary directory. The run tests
 * read entries in archive order with zipEntries and decode them with Qt or the APNG readers to
 * compare names, sizes, pixels and animation data.
 */
#include "batch_test_support.h"
#include "batch_to_zip.h"

#include "base/file_writer.h"
#include "imaging/batch_converter.h"
#include "model/batch_entry_name.h"
#include "model/batch_options.h"
#include "model/batch_texts.h"
#include "model/batch_zip_file.h"
#include "platform/fakes/log_capture.h"
#include "support/zip_entries.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

namespace tavrel {
namespace {
using testing::zipEntries;

using test::pixelsOf;
using test::qtEncoded;
using test::tiffWithOrientation;
using test::withExifSegment;

TEST(BatchOutputSize, FollowsPercentageOrTargets) {
    struct Case {
        int w, h;
        double scale;
        std::optional<int> tw, th;
        QSize expected;
    };
    // Worked example for the height-only case: 50 is 1/6 of 300, so the width is 400 / 6 = 66.67,
    // which rounds to 67. The last case shows that batchOutputSize does not cap large results; the
    // 10000 x 100000000 size is returned as computed.
    const Case cases[] = {
        {64, 32, 50, {}, {}, {32, 16}},
        {33, 33, 150, {}, {}, {50, 50}},      // 49.5 rounds away from zero
        {400, 300, 100, 100, {}, {100, 75}},  // width only keeps the aspect ratio
        {400, 300, 100, {}, 50, {67, 50}},    // 66.67
        {400, 300, 100, 64, 64, {64, 64}},    // both: stretched
        {400, 300, 250, 800, {}, {800, 600}}, // targets override the percentage
        {7, 5, 100, {}, {}, {7, 5}},
        {30, 3, 10, {}, {}, {3, 1}},     // height 0.3 becomes 3 x (3 / 30) = 0.3, then at least 1
        {3, 30, 10, {}, {}, {1, 3}},     // width 0.3 becomes 3 x (3 / 30), then at least 1
        {1000, 4, 10, {}, {}, {100, 1}}, // 0.4 becomes 100 x 4 / 1000 = 0.4, then 1
        {4, 4, 10, {}, {}, {1, 1}},
        {1, 10000, 100, 10000, {}, {10000, 100000000}}, // the resize refuses this one
    };
    // Each case gets a fresh BatchOptions, so a target from one case never leaks into the next.
    // The streamed size and percentage identify a failing case.
    for (const Case& c : cases) {
        BatchOptions o;
        o.scalePercentage = c.scale;
        o.targetWidth = c.tw;
        o.targetHeight = c.th;
        EXPECT_EQ(batchOutputSize(c.w, c.h, o), c.expected)
            << c.w << "x" << c.h << " at " << c.scale << "%";
    }
}

// Naming takes the last path segment whether the separator is / or \, drops only the final
// extension of that segment, and always appends _resized.png. A GIF, JPEG or extensionless source
// therefore still gets a PNG name, and a leading-dot name like .hidden is kept whole.
TEST(BatchEntryName, EndsInResizedPngWhateverTheSource) {
    struct Case {
        const char* path;
        const char* name; // nullptr: cannot be named
    };
    const Case cases[] = {
        {"walk.png", "walk_resized.png"},
        {"/home/ann/photo.jpg", "photo_resized.png"},
        {"C:\\Users\\ann\\hero.final.jpeg", "hero.final_resized.png"},
        {"/mixed\\dir/ünïcode.GIF", "ünïcode_resized.png"},
        {"/home/ann/.hidden", ".hidden_resized.png"},
        {"/home/ann/sprite", "sprite_resized.png"},
        {"/home/ann.v2/sprite", "sprite_resized.png"}, // the dot of a folder does not count
        {"/home/ann/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // An empty path, or one ending in a separator, leaves no file name to build on, so
        // batchEntryName must fail. Its error text must also be non-empty so it can be shown.
        const Result<QString> name = batchEntryName(QString::fromUtf8(c.path));
        if (c.name == nullptr) {
            EXPECT_FALSE(name.ok()) << c.path;
            EXPECT_FALSE(name.error().isEmpty());
        } else {
            // Comparing a failed result as an empty QString avoids dereferencing an error Result,
            // while still reporting the path that went wrong.
            EXPECT_EQ(name.ok() ? *name : QString(), QString::fromUtf8(c.name)) << c.path;
        }
    }
}

TEST(BatchTexts, AreWordForWord) {
    EXPECT_EQ(batchProcessingText(3), "Processing 3 images...");
    EXPECT_EQ(batchProcessedText(2, 3), "Processed 2/3 images...");
    EXPECT_EQ(batchSuccessText(2, "/d/x.zip"),
              "Successfully converted 2 images and saved to: /d/x.zip");
    EXPECT_EQ(batchCancelledText(), "Conversion completed but file save was cancelled.");
    EXPECT_EQ(batchErrorStatusText("disk full"), "Error: disk full");
    EXPECT_EQ(batchErrorMessageText("disk full"), "Error processing images: disk full");
    EXPECT_EQ(batchSavedMessageText("/d/x.zip"), "ZIP file saved: /d/x.zip");
    EXPECT_EQ(batchCopyPathLabel(), "Copy Path");
    EXPECT_EQ(batchPictureErrorLogLine("/a/b.png", "boom"), "Error processing /a/b.png: boom");

    // The time is built from local clock fields, so the expected name uses those same fields.
    // Adding 456 microseconds shows the name keeps microsecond precision, while the
    // whole-millisecond time below prints only the three digits .123.
    const QDateTime local(QDate(2025, 3, 7), QTime(14, 5, 9, 123));
    const auto ms = std::chrono::milliseconds(local.toMSecsSinceEpoch());
    EXPECT_EQ(batchZipFileName(TimePoint(ms + std::chrono::microseconds(456))),
              "batch_converted_2025-03-07T14-05-09.123456.zip");
    EXPECT_EQ(batchZipFileName(TimePoint(ms)), "batch_converted_2025-03-07T14-05-09.123.zip");
}

TEST(BatchZipCopy, IsNamedByItsTimeStampAndLeavesNothingWhenItCannotBeWritten) {
    QTemporaryDir dir;
    const QDateTime local(QDate(2025, 3, 7), QTime(14, 5, 9, 123));
    const TimePoint t{std::chrono::milliseconds(local.toMSecsSinceEpoch())};
    const Result<QString> path = batchZipCopyPath(dir.path(), t);
    ASSERT_TRUE(path.ok()) << path.error().toStdString();
    EXPECT_EQ(*path, dir.filePath("batch_converted_2025-03-07T14-05-09.123.zip"));
    // An empty folder cannot give a copy path, so batchZipCopyPath fails rather than returning a
    // bare file name.
    EXPECT_FALSE(batchZipCopyPath(QString(), t).ok());

    // A folder that cannot be made: an error, and nothing is left behind.
    ASSERT_TRUE(writeFileAtomically(dir.filePath("file"), "x").ok());
    // A regular file named "file" occupies the place where the ZIP's parent folder would have to
    // be made, so open must fail. The listing afterwards must hold only that file: no partial
    // archive and no folder left behind.
    ZipFileWriter blocked(*batchZipCopyPath(dir.filePath("file"), t));
    EXPECT_FALSE(blocked.open().ok());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"file"}));
}

class BatchRun : public ::testing::Test {
protected:
    // Writes the bytes atomically and returns the full path. A failed write is recorded as a test
    // failure, but the path is still returned so the case list stays aligned.
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeFileAtomically(path, bytes).ok());
        return path;
    }
    QTemporaryDir m_dir;
};

// Eight inputs go to three workers. Five convert: walk.png, photo.jpg, sprite, anim.gif and
// walk.bmp. Three fail: notes.png is text, corrupt.png is cut to 60 bytes, and missing.png does
// not exist.
TEST_F(BatchRun, ConvertsInListOrderAndLeavesOutWhatFails) {
    const QImage walk = test::patternImage(64, 32, true);
    const QImage photo = test::patternImage(10, 6, false);
    const QStringList files = {
        put("walk.png", qtEncoded(walk, "PNG")),
        put("notes.png", "just some notes, no picture"),
        put("photo.jpg", qtEncoded(photo, "PNG")), // a PNG named .jpg
        put("corrupt.png", qtEncoded(walk, "PNG").left(60)),
        put("sprite", qtEncoded(walk, "PNG")), // no extension: named all the same
        m_dir.filePath("missing.png"),         // cannot be read
        put("anim.gif", test::makeGif(2, 1, {{Qt::red, 10}, {Qt::blue, 30}}, 2)),
        put("walk.bmp", qtEncoded(walk, "BMP")),
    };
    BatchOptions options;
    options.scalePercentage = 50;
    QStringList texts;
    int finishedCalls = 0;
    BatchCallbacks callbacks;
    callbacks.progress = [&](const QString& t) { texts << t; };
    callbacks.finished = [&](const BatchConversionResult&) { ++finishedCalls; };
    LogCapture log;
    // The fourth argument asks for three workers; finished must still be called exactly once for
    // the whole run.
    const test::ConvertedBatch r = test::convertToZip(files, options, callbacks, 3);

    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(r.processedCount, 5);
    // Progress gives one starting text with the full count of 8, then one Processed line per
    // successful picture, so the count stops at 5. Failed inputs add no progress line.
    EXPECT_EQ(texts, QStringList({"Processing 8 images...", "Processed 1/8 images...",
                                  "Processed 2/8 images...", "Processed 3/8 images...",
                                  "Processed 4/8 images...", "Processed 5/8 images..."}));
    // Exactly one log line reports a failure, and it names the missing file, files[5]. The text
    // and truncated inputs add no such line in this run.
    const QStringList errors = log.lines().filter(QStringLiteral("Error processing"));
    ASSERT_EQ(errors.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains("Error processing " + files[5] + ": "));

    // Every entry holds PNG data and says so; the two "walk" pictures keep both entries.
    const auto entries = zipEntries(r.zip);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].first, "walk_resized.png");
    EXPECT_EQ(entries[1].first, "photo_resized.png");
    EXPECT_EQ(entries[2].first, "sprite_resized.png");
    EXPECT_EQ(entries[3].first, "anim_resized.png");
    // walk.bmp comes after walk.png and maps to the same name, so it is stored with the " (2)"
    // suffix instead of replacing the first entry.
    EXPECT_EQ(entries[4].first, "walk_resized (2).png");
    for (const auto& [name, data] : entries) {
        EXPECT_TRUE(data.startsWith("\x89PNG")) << name.toStdString();
    }
    // At 50 % the 64 x 32 pattern becomes 32 x 16, and output pixel (x, y) must equal source pixel
    // (2x, 2y). Because patternImage makes neighbouring pixels differ, any blending would break
    // this check.
    const QImage walkOut = QImage::fromData(entries[0].second, "PNG");
    ASSERT_EQ(walkOut.size(), QSize(32, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(walkOut.pixel(x, y), walk.pixel(2 * x, 2 * y)) << x << "," << y;
        }
    }
    // photo is 10 x 6, so half is 5 x 3. It was drawn without alpha and must come out without an
    // alpha channel even though it is stored as PNG.
    EXPECT_EQ(QImage::fromData(entries[1].second).size(), QSize(5, 3));
    EXPECT_FALSE(QImage::fromData(entries[1].second).hasAlphaChannel());

    // The GIF stays animated: a 2 x 1 picture at 50 % is 1 x 1, both frames and the loops.
    const test::ApngInfo apng = test::readApng(entries[3].second);
    EXPECT_EQ(apng.frameCount, 2u);
    EXPECT_EQ(apng.plays, 2u);
    ASSERT_EQ(apng.frames.size(), 2u);
    // GIF delays are in hundredths of a second, so the second frame's 30 must read back as 300 ms,
    // whatever numerator and denominator the APNG frame uses.
    EXPECT_EQ(apng.frames[1].delayNum * 1000 / apng.frames[1].delayDen, 300);
    // The second GIF frame is solid blue, and pixel() gives 0xAARRGGBB, so opaque blue reads as
    // 0xff0000ff.
    EXPECT_EQ(test::decodeApngFrame(entries[3].second, apng.frames[1].imageData).pixel(0, 0),
              0xff0000ffu);
}

TEST_F(BatchRun, ResizesByNearestNeighbourAndCopiesAtFullSize) {
    QImage redBlue(2, 1, QImage::Format_ARGB32);
    redBlue.setPixel(0, 0, 0xffff0000);
    redBlue.setPixel(1, 0, 0xff0000ff);
    const QImage pattern = test::patternImage(13, 7, true);
    const QStringList files = {put("rb.png", qtEncoded(redBlue, "PNG")),
                               put("p.png", qtEncoded(pattern, "PNG"))};

    BatchOptions wider;
    wider.targetWidth = 4;
    wider.targetHeight = 1;
    // Widening the 2 x 1 red-blue picture to 4 x 1 must repeat each pixel twice, with no blended
    // purple in between.
    const auto widened = zipEntries(test::convertToZip(files.mid(0, 1), wider).zip);
    ASSERT_EQ(widened.size(), 1u);
    EXPECT_EQ(pixelsOf(QImage::fromData(widened[0].second)),
              (std::vector<quint32>{0xffff0000, 0xffff0000, 0xff0000ff, 0xff0000ff}));

    // Default options mean 100 % and no targets, so every pixel of the 13 x 7 pattern, alpha
    // included, must come back unchanged.
    const auto copied = zipEntries(test::convertToZip(files.mid(1), BatchOptions{}).zip);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(pixelsOf(QImage::fromData(copied[0].second)), pixelsOf(pattern));
}

TEST_F(BatchRun, SizesTurnedPhotosUpright) {
    // A 48 x 32 photo stored sideways: its EXIF orientation turns it to 32 x 48, and 50 %
    // of that is 16 x 24, not a squashed 24 x 16.
    const QByteArray jpeg = withExifSegment(qtEncoded(test::patternImage(48, 32, false), "JPEG"),
                                            tiffWithOrientation(6, true));
    const QString path = put("turned.jpg", jpeg);
    BatchOptions half;
    half.scalePercentage = 50;
    BatchOptions width;
    width.targetWidth = 64;
    // With only a width target, 64 applies to the upright 32-wide picture. That doubles it, so the
    // height follows as 48 x 2 = 96.
    for (const auto& [options, size] : {std::pair{half, QSize(16, 24)}, {width, QSize(64, 96)}}) {
        const auto entries = zipEntries(test::convertToZip({path}, options).zip);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(QImage::fromData(entries[0].second).size(), size);
    }
}

TEST_F(BatchRun, KeepsOrderAcrossWorkersAndRepeatedNames) {
    QTemporaryDir other;
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        // Sizes vary so that workers finish out of order.
        const QImage img = test::patternImage(8 + (11 - i) * 40, 8 + i, false);
        files << put(QStringLiteral("p%1.png").arg(i), qtEncoded(img, "PNG"));
    }
    // A second p0.png from another folder is added last. It must get the suffixed name instead of
    // being merged or dropped, and its 3 x 3 size shows which file the entry holds.
    const QString twin = other.filePath("p0.png");
    ASSERT_TRUE(writeFileAtomically(twin, qtEncoded(test::patternImage(3, 3, false), "PNG")).ok());
    files << twin;
    const test::ConvertedBatch r = test::convertToZip(files, BatchOptions{}, {}, 4);
    const auto entries = zipEntries(r.zip);
    ASSERT_EQ(entries.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(entries[size_t(i)].first, QStringLiteral("p%1_resized.png").arg(i));
        EXPECT_EQ(QImage::fromData(entries[size_t(i)].second).height(), 8 + i);
    }
    EXPECT_EQ(entries[12].first, "p0_resized (2).png"); // both kept
    EXPECT_EQ(QImage::fromData(entries[12].second).size(), QSize(3, 3));
}

TEST_F(BatchRun, NothingConvertedStillGivesAnEmptyArchive) {
    BatchCallbacks callbacks;
    QStringList texts;
    callbacks.progress = [&](const QString& t) { texts << t; };
    // Neither input is a picture, yet the run still succeeds. The result is an archive with no
    // entries, starting directly with the end-of-central-directory signature, and only the
    // starting progress text.
    const test::ConvertedBatch r =
        test::convertToZip({put("a.png", "text"), put("b.png", "more text")}, {}, callbacks);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.processedCount, 0);
    EXPECT_TRUE(zipEntries(r.zip).empty());
    EXPECT_EQ(r.zip.left(4), QByteArray("PK\x05\x06"));
    EXPECT_EQ(texts, QStringList({"Processing 2 images..."}));

    // An empty list fails the run outright and emits no progress text, so texts still holds only
    // the earlier line.
    const test::ConvertedBatch none = test::convertToZip({}, {}, callbacks);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(texts.size(), 1);
}

} // namespace
} // namespace tavrel
