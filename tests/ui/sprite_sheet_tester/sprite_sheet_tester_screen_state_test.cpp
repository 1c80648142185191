/*
 * Tests SpriteSheetTesterScreenState against FakeServices. Bundled sheets come from a fake asset
 * map plus an AssetManifest.json, picked files come from queued file-dialog answers, and user
 * messages and log lines are captured for checks. Loads finish asynchronously, so every step that
 * starts one waits with waitForLoad before reading the state. The tests cover the asset scan, file
 * picking, grid derivation and auto-detection, image scaling, failure messages, the capped undo
 * history and a load that outlives its state. Small helpers patch PNG headers to claim any size,
 * so size limits are reached without a large file.
 */
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "platform/fakes/fake_services.h"
#include "platform/fakes/log_capture.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using testing::manifest;
using testing::pngBytes;
using testing::waitForLoad;

const QString kSprites = QStringLiteral("assets/sprites/");

// Returns the full path even if opening failed; the failed open is recorded as a test failure.
// QFile closes the file when it leaves scope, so the bytes are on disk by the time the path is
// used.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Reflected CRC-32 with polynomial 0xEDB88320, the checksum PNG stores after each chunk; it starts
// from all ones and inverts the result.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<quint8>(ch);
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Writes v as four bytes, most significant first, the way PNG stores integers; 100000 becomes 00
// 01 86 A0. The array must already hold at + 4 bytes.
void putBigEndian(QByteArray& bytes, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
}

/// A small PNG whose header claims the given size (with a correct header checksum).
QByteArray pngClaiming(quint32 w, quint32 h) {
    QByteArray bytes = pngBytes(4, 4);
    // Signature (8), IHDR length (4), "IHDR" (4), width at 16, height at 20, CRC at 29.
    putBigEndian(bytes, 16, w);
    putBigEndian(bytes, 20, h);
    // The checksum covers the chunk type and its 13 data bytes, offsets 12 up to 29. The patched
    // header therefore stays valid, and a decoder reaches the size check instead of rejecting the
    // chunk as damaged.
    putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)));
    return bytes;
}

class StateTest : public ::testing::Test {
protected:
    FakeServices fakes;
    std::unique_ptr<SpriteSheetTesterScreenState> state;

    // Only adds bytes to the fake asset map; the manifest written by startWith decides whether the
    // state ever lists them.
    void addSprite(const QString& name, const QByteArray& bytes) {
        fakes.assets.files.insert(kSprites + name, bytes);
    }
    /// Starts the sprite sheet tester with the given bundled sheets; waits for the first to load.
    void startWith(const QStringList& keys) {
        // Inserting replaces any earlier manifest, so the state sees exactly these keys.
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest(keys));
        state = std::make_unique<SpriteSheetTesterScreenState>(fakes.services());
        if (!keys.isEmpty()) {
            // An ASSERT inside a helper leaves only the helper; the test goes on with whatever the
            // state holds.
            ASSERT_TRUE(waitForLoad(*state));
        }
    }
    // Builds the state over whatever manifest is present; with none at all, the asset error is
    // only logged.
    void startEmpty() { state = std::make_unique<SpriteSheetTesterScreenState>(fakes.services()); }
    bool load(const ImageSource& source) {
        bool ok = false;
        state->loadImage(source);
        // The wait itself must succeed, while ok reports whether the finished load succeeded, so
        // callers can expect failures too.
        EXPECT_TRUE(waitForLoad(*state, &ok));
        return ok;
    }
};

TEST_F(StateTest, FreshSpriteSheetTesterWithoutAssetsHoldsInitialValuesAndOneSnapshot) {
    LogCapture log;
    // Without a manifest the defaults stay: a 3 x 4 grid of 64-pixel frames, no image and no
    // sources, and the start-up grid as the only undo snapshot. The failure goes to the log, not
    // to the user.
    startEmpty();
    EXPECT_EQ(state->columns(), 3);
    EXPECT_EQ(state->rows(), 4);
    EXPECT_EQ(state->frameWidth(), 64.0);
    EXPECT_EQ(state->frameHeight(), 64.0);
    EXPECT_TRUE(state->image().isNull());
    EXPECT_TRUE(state->frames()->empty());
    EXPECT_TRUE(state->imageSources().empty());
    ASSERT_EQ(state->undoStack().size(), 1u);
    EXPECT_EQ(state->undoStack().front().columns, 3);
    EXPECT_TRUE(log.contains(QStringLiteral("Error loading asset sprites: ")));
    EXPECT_TRUE(fakes.messages.messages.empty());
}

TEST_F(StateTest, AssetScanKeepsOnlyPngSheetsUnderSpritesAndLoadsTheFirst) {
    addSprite(QStringLiteral("a.png"), pngBytes(10, 10));
    addSprite(QStringLiteral("sub/b.png"), pngBytes(10, 10));
    // Only a.png and sub/b.png pass. c.png is outside the sprites folder, d.jpg is not a PNG,
    // e.PNG fails the case-sensitive suffix match, and logo.png sits at the root.
    startWith({kSprites + "a.png", kSprites + "sub/b.png", "assets/other/c.png", kSprites + "d.jpg",
               kSprites + "e.PNG", "logo.png"});
    ASSERT_EQ(state->imageSources().size(), 2u);
    EXPECT_EQ(state->imageSources()[0].displayName, "a.png");
    EXPECT_EQ(state->imageSources()[1].displayName, "b.png");
    // The list shows the bare file name but keeps the full asset path for loading.
    EXPECT_EQ(state->imageSources()[1].assetPath, kSprites + "sub/b.png");
    ASSERT_TRUE(state->selectedSource());
    EXPECT_EQ(*state->selectedSource(), ImageSource::asset(kSprites + "a.png"));
    EXPECT_EQ(state->imagePath(), kSprites + "a.png");
    EXPECT_EQ(state->image().size(), QSize(10, 10));
}

TEST_F(StateTest, UnreadableManifestIsLoggedAndLeavesTheListEmpty) {
    // Not JSON at all, a JSON array and a bare number are each rejected the same way.
    const QByteArray manifests[] = {"not json", "[\"assets/sprites/a.png\"]", "42"};
    for (const auto& text : manifests) {
        SCOPED_TRACE(text.toStdString());
        LogCapture log;
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), text);
        // Each pass builds a new state over the manifest just written, and that pass's LogCapture
        // sees only this start-up.
        startEmpty();
        EXPECT_TRUE(state->imageSources().empty());
        EXPECT_TRUE(log.contains(QStringLiteral("Error loading asset sprites: ")));
        EXPECT_TRUE(fakes.messages.messages.empty());
    }
}

TEST_F(StateTest, PickFileOpensGifAndBmpSheetsAsDropsDo) {
    // One white pixel, the smallest GIF there is.
    const QByteArray gif =
        QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000"
                            "002c00000000010001000002024401003b");
    QTemporaryDir dir;
    // Both files go through the same pick-and-wait path; the bmp is produced by pngBytes with its
    // "BMP" argument.
    const std::pair<QString, QSize> cases[] = {
        {writeFile(dir, "dot.gif", gif), QSize(1, 1)},
        {writeFile(dir, "sheet.bmp", pngBytes(12, 6, Qt::red, "BMP")), QSize(12, 6)},
    };
    startEmpty();
    for (const auto& [path, size] : cases) {
        SCOPED_TRACE(path.toStdString());
        fakes.fileDialogs.openFileAnswers.push_back(path);
        state->pickImageFromFile();
        ASSERT_TRUE(waitForLoad(*state));
        EXPECT_EQ(state->image().size(), size);
        // The filter that the fake recorded must list the pattern for this file's suffix, such as
        // "*.gif".
        const QString suffix = "*." + QFileInfo(path).suffix();
        EXPECT_TRUE(fakes.fileDialogs.openFileFilters.back().patterns.contains(suffix));
    }
}

TEST_F(StateTest, PickingPutsNewFilesFirstAndKeepsOneEntryPerPath) {
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.png", pngBytes(8, 8));
    const QString b = writeFile(dir, "b.png", pngBytes(6, 6));
    startEmpty();
    // Picks a, then b, then a again; the second pick of a adds no entry.
    for (const QString& path : {a, b, a}) {
        fakes.fileDialogs.openFileAnswers.push_back(path);
        state->pickImageFromFile();
        ASSERT_TRUE(waitForLoad(*state));
    }
    ASSERT_EQ(state->imageSources().size(), 2u);
    // New paths go in front, so b precedes a. The repeated a keeps its slot and is selected again.
    EXPECT_EQ(state->imageSources()[0].filePath, b);
    EXPECT_EQ(state->imageSources()[1].filePath, a);
    EXPECT_EQ(state->imageSources()[1].displayName, "a.png");
    EXPECT_EQ(*state->selectedSource(), ImageSource::file(a));
    EXPECT_EQ(state->imagePath(), a);

    const FileFilter& filter = fakes.fileDialogs.openFileFilters.front();
    // The filter from the first pick; its label repeats the six patterns.
    EXPECT_EQ(filter.label, "Files (*.png,*.jpg,*.jpeg,*.gif,*.bmp,*.json)");
    EXPECT_EQ(filter.patterns,
              QStringList({"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp", "*.json"}));

    // Cancelling the dialog changes nothing and says nothing.
    const size_t shown = fakes.messages.messages.size();
    // No answer is queued for this pick, so it stands for a cancelled dialog.
    state->pickImageFromFile();
    EXPECT_EQ(state->imageSources().size(), 2u);
    EXPECT_EQ(fakes.messages.messages.size(), shown);
}

TEST_F(StateTest, LoadingDerivesCellSizeFromCountsWhenDetectionIsOff) {
    struct Case {
        int w, h;
        double cellW, cellH;
        std::int64_t cols, rows;
    };
    // Counts stay at the default 3 x 4, and each side divided by its count is floored.
    const Case cases[] = {
        {100, 40, 33, 10, 3, 4}, // floor(33.3), floor(10.0)
        {2, 2, 1, 1, 2, 2},      // floor(0.66) clamped to 1; counts lowered to the sides
    };
    startEmpty();
    state->setAutoDetectEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        // Resets the grid before each load, so the second case starts from 3 x 4 rather than from
        // the first case's result.
        state->setGrid(GridParams{});
        addSprite(QStringLiteral("s.png"), pngBytes(c.w, c.h));
        ASSERT_TRUE(load(ImageSource::asset(kSprites + "s.png")));
        EXPECT_EQ(state->frameWidth(), c.cellW);
        EXPECT_EQ(state->frameHeight(), c.cellH);
        EXPECT_EQ(state->columns(), c.cols);
        EXPECT_EQ(state->rows(), c.rows);
        // One cell for each column and row, with none selected after a fresh load.
        EXPECT_EQ(state->frames()->size(), static_cast<size_t>(c.cols * c.rows));
        EXPECT_FALSE(state->selectedFrameIndex());
    }
    EXPECT_TRUE(fakes.messages.messages.empty());
}

TEST_F(StateTest, ScaleRoundsSidesHalfAwayFromZero) {
    struct Case {
        int w, h;
        double scale;
        QSize shown;
    };
    // Each side is multiplied by the scale and rounded half away from zero: 3 x 1.5 = 4.5 gives 5,
    // and 3 x 0.5 = 1.5 gives 2.
    const Case cases[] = {{64, 48, 0.5, {32, 24}}, {3, 3, 1.5, {5, 5}}, {3, 3, 0.5, {2, 2}}};
    startEmpty();
    state->setAutoDetectEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        addSprite(QStringLiteral("s.png"), pngBytes(c.w, c.h));
        // Set before loading, the scale is applied to the freshly decoded image, while
        // decodedImage keeps the original size.
        state->setImageScale(c.scale);
        ASSERT_TRUE(load(ImageSource::asset(kSprites + "s.png")));
        EXPECT_EQ(state->image().size(), c.shown);
        EXPECT_EQ(state->decodedImage().size(), QSize(c.w, c.h));
    }
}

TEST_F(StateTest, ApplyingAScaleRescalesTheDecodedImageAsOneHistoryStep) {
    addSprite(QStringLiteral("s.png"), pngBytes(200, 100));
    startEmpty();
    state->setAutoDetectEnabled(false);
    ASSERT_TRUE(load(ImageSource::asset(kSprites + "s.png")));
    const size_t snapshots = state->undoStack().size();
    state->setImageScale(0.25);
    // 200 x 100 at 0.25 gives 50 x 25. The cell size is then derived from the scaled image using
    // the 3 x 4 counts.
    state->applyImageScale();
    EXPECT_EQ(state->image().size(), QSize(50, 25));
    EXPECT_EQ(state->frameWidth(), 16.0); // floor(50 / 3)
    EXPECT_EQ(state->frameHeight(), 6.0); // floor(25 / 4)
    EXPECT_EQ(state->undoStack().size(), snapshots + 1);

    // A side that would round to nothing reports and keeps the shown image.
    state->setImageScale(0.001);
    // Scaling from the decoded 200 x 100, 200 x 0.001 = 0.2 rounds to 0, so the scale fails.
    state->applyImageScale();
    EXPECT_EQ(state->image().size(), QSize(50, 25));
    EXPECT_TRUE(fakes.messages.last().startsWith("Failed to scale image: "));
}

TEST(ImageLoadFailureMessage, PicksTheReasonFromTheErrorText) {
    const QString corrupted = "The file may be corrupted or not a valid image file.";
    const QString tooLarge = "The image is too large. Try using a smaller image.";
    const QString other = "Please ensure the file is a valid PNG, JPG, or JPEG image.";
    // Case-sensitive substring checks on the error text pick one of three reasons, with "decode"
    // and "codec" tested before the size words.
    const std::pair<QString, QString> cases[] = {
        {"Could not decode image", corrupted},
        {"no codec for this data", corrupted},
        {"cannot decode: image too large", corrupted}, // "decode" is tested first
        {"Image too large to decode", corrupted},
        {"Scaled image too large: 1 x 2", tooLarge},
        {"out of memory", tooLarge},
        {"Too Large", other}, // the tests are case-sensitive
        {"Cannot read x.png: No such file or directory", other},
    };
    for (const auto& [error, reason] : cases) {
        // Every message starts with the same prefix; only the reason differs.
        EXPECT_EQ(imageLoadFailureMessage(error), "Failed to load image. " + reason)
            << error.toStdString();
    }
}

TEST_F(StateTest, FailedLoadsReportForFiveSecondsAndKeepTheShownSheet) {
    QTemporaryDir dir;
    const QByteArray good = pngBytes(32, 32);
    const QString corrupted = "Failed to load image. The file may be corrupted or not a valid "
                              "image file.";
    // Five damaged files: plain text, half a PNG, an empty file, a JPEG missing its last 40 bytes,
    // and a PNG whose valid header claims 100000 x 100000 pixels.
    const struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"text.png", "just some text, not a picture", corrupted},
        {"truncated.png", good.left(good.size() / 2), corrupted},
        {"empty.png", QByteArray(), corrupted},
        {"truncated.jpg", pngBytes(64, 64, Qt::blue, "JPG").chopped(40), corrupted},
        {"huge.png", pngClaiming(100000, 100000),
         "Failed to load image. The image is too large. Try using a smaller image."},
    };
    addSprite(QStringLiteral("good.png"), good);
    startWith({kSprites + "good.png"});
    // Captured after the first bundled load, so each failure can be checked against the sheet
    // still shown.
    const QImage shown = state->image();
    const auto selected = state->selectedSource();
    const auto grid = state->grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, c.name, c.bytes);
        EXPECT_FALSE(load(ImageSource::file(path)));
        ASSERT_FALSE(fakes.messages.messages.empty());
        EXPECT_EQ(fakes.messages.last(), c.message);
        // Load failures stay on screen for 5000 ms.
        EXPECT_EQ(fakes.messages.messages.back().durationMs, 5000);
        EXPECT_EQ(state->imagePath(), path); // set as soon as the bytes were read
        // The cache key identifies the image data, so an equal key shows the displayed image was
        // not replaced.
        EXPECT_EQ(state->image().cacheKey(), shown.cacheKey());
        EXPECT_EQ(state->selectedSource(), selected);
        EXPECT_EQ(state->grid(), grid);
    }

    // A file that is not there is named, with its folder; a word like "decode" in the path
    // does not turn it into a corrupted file.
    const QString folder = QDir::toNativeSeparators(dir.filePath("decode"));
    // Neither the folder nor the file exists. The message names the file and its native folder
    // path instead of a classified reason.
    EXPECT_FALSE(load(ImageSource::file(dir.filePath("decode/missing.png"))));
    EXPECT_EQ(fakes.messages.last(),
              "Failed to load image. \"missing.png\" was not found in " + folder + ".");
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 5000);
    EXPECT_EQ(state->image().cacheKey(), shown.cacheKey());
}

TEST_F(StateTest, ADecodedImageIsKeptWhenScalingItFails) {
    addSprite(QStringLiteral("s.png"), pngBytes(3, 3));
    startEmpty();
    state->setImageScale(0.1); // 0.3 rounds to an empty side
    // The 3 x 3 image decodes, but the scaled side rounds to 0. The load fails, yet decodedImage
    // is kept while image stays null.
    EXPECT_FALSE(load(ImageSource::asset(kSprites + "s.png")));
    EXPECT_EQ(state->decodedImage().size(), QSize(3, 3));
    EXPECT_TRUE(state->image().isNull());
    EXPECT_TRUE(fakes.messages.last().startsWith("Failed to load image. "));
}

TEST_F(StateTest, DetectionAfterALoadReportsTheGridAndRecordsOneSnapshot) {
    addSprite(QStringLiteral("s.png"), pngBytes(100, 50));
    startWith({kSprites + "s.png"});
    // 100 x 50 is detected as 6 x 3. The message shows 16 for both 100 / 6 and 50 / 3, while
    // frameWidth keeps the fraction.
    EXPECT_EQ(state->columns(), 6);
    EXPECT_EQ(state->rows(), 3);
    EXPECT_DOUBLE_EQ(state->frameWidth(), 100.0 / 6);
    EXPECT_EQ(state->frames()->size(), 18u);
    EXPECT_EQ(fakes.messages.texts(), QStringList{"Auto-detected grid: 6 x 3 (16x16 frames)"});
    // Start-up, the finished load and the detection that followed it.
    ASSERT_EQ(state->undoStack().size(), 3u);
    // Snapshot 1 still has the default three columns, because the load records its state before
    // detection changes it.
    EXPECT_EQ(state->undoStack()[1].columns, 3);
    EXPECT_EQ(state->undoStack()[2].columns, 6);

    // Run again by hand: exactly one more snapshot; offsets and spacings are reset.
    state->setGrid(GridParams{10, 10, 5, 5, -2, 3, 2, 2});
    state->saveCurrentState();
    state->autoDetectGrid();
    EXPECT_EQ(state->undoStack().size(), 5u);
    // The result equals detection applied to a default grid, so none of the values set above
    // survives.
    EXPECT_EQ(state->grid(), applyDetectedGrid(GridParams{}, *detectGrid(100, 50)));
}

TEST_F(StateTest, DetectionWithoutAFitOrSwitchedOffChangesNothing) {
    addSprite(QStringLiteral("dot.png"), pngBytes(1, 1));
    // A 1 x 1 sheet has no grid that fits, so start-up detection only shows the message.
    startWith({kSprites + "dot.png"});
    EXPECT_EQ(fakes.messages.texts(),
              QStringList{"Could not auto-detect grid. Please set manually."});
    const size_t snapshots = state->undoStack().size();
    const auto grid = state->grid();

    // When detection is switched off, a direct call records no snapshot, leaves the grid alone and
    // shows no message.
    state->setAutoDetectEnabled(false);
    state->autoDetectGrid();
    EXPECT_EQ(state->undoStack().size(), snapshots);
    EXPECT_EQ(state->grid(), grid);
    EXPECT_EQ(fakes.messages.messages.size(), 1u);
}

TEST_F(StateTest, UndoHistoryKeepsTheNewestFiftySnapshots) {
    startEmpty();
    // Sixty saves plus the start-up snapshot make 61. Dropping the oldest 11 leaves frame widths
    // 11 through 60.
    for (int i = 1; i <= 60; ++i) {
        GridParams grid;
        grid.frameWidth = i;
        state->setGrid(grid);
        state->saveCurrentState();
    }
    ASSERT_EQ(state->undoStack().size(), 50u);
    EXPECT_EQ(state->undoStack().front().frameWidth, 11.0);
    EXPECT_EQ(state->undoStack().back().frameWidth, 60.0);
    // Saving leaves nothing to redo.
    EXPECT_TRUE(state->redoStack().empty());
}

TEST_F(StateTest, ALoadFinishingAfterTheSpriteSheetTesterIsGoneShowsNothing) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "bad.png", "not a picture");
    startEmpty();
    // The load of an unreadable file runs on the global thread pool, and the state is destroyed
    // before it finishes.
    state->loadImage(ImageSource::file(path));
    state.reset();
    // Waiting for the pool and then processing events lets any queued completion run; it must not
    // reach the message service.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.messages.messages.empty());
}

} // namespace
} // namespace tavrel
