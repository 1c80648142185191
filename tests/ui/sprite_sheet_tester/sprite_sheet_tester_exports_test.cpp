/*
 * Tests each export of the sprite sheet tester against a 192 x 256 sheet of twelve 64-pixel cells,
 * each filled with its own colour: GIF, strip PNG with its JSON, PNG sequence, metrics text and
 * single-frame picture. The fake file dialogs answer from queued paths, so an empty queue counts
 * as a cancelled dialog, and a scripted documents folder either gives the temporary directory or
 * fails with a given text. Because exports finish on worker threads, messageAfter runs the event
 * loop until the export's message arrives; the tests then check the dialog request, the message
 * text, its duration and Copy Path action, and decode the written files. HeldWorkers occupies
 * every pool thread so an export can be cancelled before doing any work, and the progress bar
 * tests cover the bar alone and inside the app window.
 */
#include "app/sprite_sheet_tester_app.h"
#include "base/json.h"
#include "imaging/frame_work_pool.h"
#include "model/export_text.h"
#include "model/file_naming.h"
#include "platform/fakes/fake_services.h"
#include "ui/common/export_progress_bar.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel::testing {
namespace {

/// Colour of cell i of the test sheet.
QRgb cellColour(int i) {
    // Cell 3, for example, is (60, 195, 111); the red part 20 * i makes the twelve colours
    // distinct.
    return qRgb(20 * i, 255 - 20 * i, (37 * i) % 256);
}

/// 192 x 256: the default 3 x 4 grid of 64-pixel cells, each of its own colour; the top-left
/// pixel of cell 0 is transparent.
QByteArray cellSheetPng() {
    QImage sheet(192, 256, QImage::Format_ARGB32);
    for (int i = 0; i < 12; ++i) {
        // Cell i lies at column i % 3 and row i / 3, so cell 4 starts at (64, 64) and cell 11 at
        // (128, 192).
        const int x0 = 64 * (i % 3);
        const int y0 = 64 * (i / 3);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                sheet.setPixel(x0 + x, y0 + y, cellColour(i));
            }
        }
    }
    // Set after filling, so only this one pixel of cell 0 is transparent; the tests use it to see
    // whether a format keeps alpha.
    sheet.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return bytes;
}

/// A documents folder that gives what the test says, or fails with its text.
class ScriptedFolders : public Folders {
public:
    // Fails with "unset" until a test sets an answer; SetUp sets it to the temporary directory.
    Result<QString> answer = Result<QString>::failure(QStringLiteral("unset"));
    Result<QString> documentsFolder() override { return answer; }
};

/// Keeps every worker of Qt's global pool and of the export pool busy until released: work
/// started meanwhile waits, so an export can be cancelled before it has done anything.
class HeldWorkers {
public:
    // Each task signals that it started, then blocks on the gate; the constructor returns only
    // after all m_count tasks have started, so every thread of both pools is occupied before the
    // test continues.
    HeldWorkers() {
        for (QThreadPool* pool : {QThreadPool::globalInstance(), &frameWorkPool()}) {
            const int count = pool->maxThreadCount();
            for (int i = 0; i < count; ++i) {
                pool->start([this]() {
                    m_started.release();
                    m_gate.acquire();
                    m_left.release();
                });
            }
            m_count += count;
        }
        m_started.acquire(m_count);
    }
    ~HeldWorkers() { release(); }
    // Opens the gate for all held tasks, then waits until each has signalled it is leaving, so no
    // task touches the semaphores after the object is gone; m_released makes the destructor's call
    // do nothing after an explicit release.
    void release() {
        if (!m_released) {
            m_gate.release(m_count);
            m_left.acquire(m_count); // none of them touches this object any more
            m_released = true;
        }
    }

private:
    int m_count = 0;
    QSemaphore m_started;
    QSemaphore m_gate;
    QSemaphore m_left;
    bool m_released = false;
};

/// Runs the event loop until the predicate holds; false when it did not within the time.
bool processUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportsTest : public ::testing::Test {
protected:
    FakeServices fakes;
    ScriptedFolders folders;
    QTemporaryDir documents;
    std::unique_ptr<SpriteSheetTesterScreenState> state;

    // Every test starts from the default 3 x 4 grid of 64-pixel cells, that is 12 frames, with the
    // load-time messages cleared so message counts start at zero.
    void SetUp() override {
        folders.answer = documents.path();
        fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        const QString key = QStringLiteral("assets/sprites/cells.png");
        fakes.assets.files.insert(key, cellSheetPng());
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest({key}));
        Services services = fakes.services();
        services.folders = &folders;
        state = std::make_unique<SpriteSheetTesterScreenState>(services);
        ASSERT_TRUE(waitForLoad(*state));
        QCoreApplication::processEvents();
        ASSERT_EQ(state->frames()->size(), 12u);
        fakes.messages.messages.clear();
    }

    void setPreference(const QString& key, const QVariant& value) {
        fakes.preferences.values.insert(key, value);
        // The state reads preferences only when loadPreferences runs, so a value inserted alone
        // would not take effect.
        state->loadPreferences();
    }

    /// The stamp every suggested name carries (the fake clock stands still).
    QString stamp() const { return fileNameTimestamp(fakes.clock.now()); }

    /// Runs the operation and waits for the message it shows (at once or when its work ends).
    ::testing::AssertionResult messageAfter(const std::function<void()>& operation) {
        // Counts messages before the operation, so one shown at once and one shown when worker
        // threads finish are both seen.
        const size_t before = fakes.messages.messages.size();
        operation();
        if (!processUntil([&]() { return fakes.messages.messages.size() > before; })) {
            return ::testing::AssertionFailure() << "no message came";
        }
        return ::testing::AssertionSuccess();
    }

    /// The last message's "Copy Path" puts exactly `path` on the clipboard.
    void expectCopyPath(const QString& path) {
        const Message& m = fakes.messages.messages.back();
        EXPECT_EQ(m.actionLabel, QStringLiteral("Copy Path"));
        ASSERT_TRUE(m.action);
        // The clipboard is emptied first so the check proves the action wrote the path, not a
        // leftover.
        fakes.clipboard.setText(QString());
        m.action();
        EXPECT_EQ(fakes.clipboard.text(), path);
    }

    QStringList filesInDocuments() const {
        return QDir(documents.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(ExportsTest, GifOfAllCellsDecodesToThemAndLoopsUnlessSwitchedOff) {
    const QString looped = documents.filePath(QStringLiteral("all.gif"));
    fakes.fileDialogs.saveFileAnswers.push_back(looped);
    ASSERT_TRUE(messageAfter([&]() { state->saveAsGifExport(); }));

    ASSERT_EQ(fakes.fileDialogs.saveRequests.size(), 1u);
    const FakeFileDialogs::SaveRequest& asked = fakes.fileDialogs.saveRequests.front();
    EXPECT_EQ(asked.title, QStringLiteral("Save GIF"));
    EXPECT_EQ(asked.suggestedName, QStringLiteral("animation_") + stamp() + QStringLiteral(".gif"));
    EXPECT_EQ(asked.startFolder, documents.path());
    EXPECT_EQ(asked.filter.patterns, QStringList{QStringLiteral("*.gif")});
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("GIF saved to: ") + looped);
    // Success messages last 4000 ms, against the 5000 ms of failure messages checked further down.
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 4000);
    expectCopyPath(looped);

    QImageReader reader(looped);
    ASSERT_EQ(reader.imageCount(), 12);
    for (int i = 0; i < 12; ++i) {
        // 100 ms per frame is 1000 / 10 for the default 10 fps.
        EXPECT_EQ(reader.nextImageDelay(), 100) << "10 fps";
        const QImage frame = reader.read();
        ASSERT_EQ(frame.size(), QSize(64, 64)) << "frame " << i;
        // The OR with 0xff000000 sets the alpha, so only the colour of the decoded pixel is
        // compared.
        EXPECT_EQ(frame.pixel(10, 10) | 0xff000000u, cellColour(i)) << "frame " << i;
    }
    // NETSCAPE2.0 is the GIF application extension that carries the loop count; without looping it
    // is not written.
    EXPECT_TRUE(readAll(looped).contains("NETSCAPE2.0"));

    setPreference(QStringLiteral("gif_looped"), false);
    const QString once = documents.filePath(QStringLiteral("once.gif"));
    fakes.fileDialogs.saveFileAnswers.push_back(once);
    ASSERT_TRUE(messageAfter([&]() { state->saveAsGifExport(); }));
    EXPECT_EQ(QImageReader(once).imageCount(), 12);
    EXPECT_FALSE(readAll(once).contains("NETSCAPE2.0"));
}

TEST_F(ExportsTest, StripWithJsonAndPngSequenceDecodeToTheCells) {
    setPreference(QStringLiteral("gif_export_format"), QStringLiteral("spritesheet"));
    const QString png = documents.filePath(QStringLiteral("sheet.png"));
    fakes.fileDialogs.saveFileAnswers.push_back(png);
    ASSERT_TRUE(messageAfter([&]() { state->saveAsGifExport(); }));
    const FakeFileDialogs::SaveRequest& asked = fakes.fileDialogs.saveRequests.front();
    EXPECT_EQ(asked.title, QStringLiteral("Save Spritesheet PNG"));
    EXPECT_EQ(asked.suggestedName, QStringLiteral("animation_") + stamp() + QStringLiteral(".png"));
    EXPECT_EQ(asked.startFolder, documents.path());
    EXPECT_EQ(asked.filter.patterns, QStringList{QStringLiteral("*.png")});
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Spritesheet saved to: ") + png);
    expectCopyPath(png);

    const QImage strip(png);
    // The strip puts the twelve cells in one row: 12 * 64 = 768 pixels wide by 64 high.
    ASSERT_EQ(strip.size(), QSize(768, 64));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(strip.pixel(64 * i + 10, 10), cellColour(i)) << "block " << i;
    }
    // The strip keeps no alpha, so cell 0's transparent corner comes out black.
    EXPECT_EQ(strip.pixel(0, 0), qRgb(0, 0, 0)) << "transparent pixels come out black";
    const Json json = Json::parse(readAll(documents.filePath(QStringLiteral("sheet.json"))).data());
    EXPECT_EQ(json["name"], "animation");
    EXPECT_EQ(json["frameCount"], 12);
    // The JSON gives each frame's place on the source sheet: cell 11 is at column 2, row 3, that
    // is (128, 192).
    EXPECT_EQ(json["frames"][11]["x"], 128);
    EXPECT_EQ(json["frames"][11]["y"], 192);

    setPreference(QStringLiteral("gif_export_format"), QStringLiteral("png_sequence"));
    const QString chosen = documents.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    fakes.fileDialogs.chooseFolderAnswers.push_back(chosen);
    ASSERT_TRUE(messageAfter([&]() { state->saveAsGifExport(); }));
    ASSERT_EQ(fakes.fileDialogs.folderRequests.size(), 1u);
    EXPECT_EQ(fakes.fileDialogs.folderRequests[0].title,
              QStringLiteral("Select folder for PNG sequence"));
    EXPECT_EQ(fakes.fileDialogs.folderRequests[0].startFolder, documents.path());
    // The sequence goes into a frames folder inside the chosen one, named animation_0.png to
    // animation_11.png.
    const QString frames = chosen + QStringLiteral("/frames");
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("PNG sequence saved to: ") + frames);
    EXPECT_TRUE(fakes.messages.messages.back().actionLabel.isEmpty());
    EXPECT_EQ(QDir(frames).entryList(QDir::Files).size(), 12);
    for (int i = 0; i < 12; ++i) {
        const QImage frame(frames + QStringLiteral("/animation_%1.png").arg(i));
        ASSERT_EQ(frame.size(), QSize(64, 64)) << "frame " << i;
        EXPECT_EQ(frame.pixel(10, 10), cellColour(i)) << "frame " << i;
    }
    EXPECT_EQ(qAlpha(QImage(frames + QStringLiteral("/animation_0.png")).pixel(0, 0)), 0)
        << "transparency survives in the frames";

    // A shorter export of the same name removes the frames the longer one left, and says so.
    GridParams grid = state->grid();
    // Three rows leave 9 frames, so animation_9 to animation_11 from the previous run are removed,
    // 3 old files.
    grid.rows = 3;
    state->setGrid(grid);
    state->calculateFrames();
    fakes.fileDialogs.chooseFolderAnswers.push_back(chosen);
    ASSERT_TRUE(messageAfter([&]() { state->saveAsGifExport(); }));
    EXPECT_TRUE(fakes.messages.last().startsWith(QStringLiteral("PNG sequence saved to: ") +
                                                 frames + QStringLiteral(" (removed 3 old")))
        << fakes.messages.last().toStdString();
    EXPECT_EQ(QDir(frames).entryList(QDir::Files).size(), 9);
}

TEST_F(ExportsTest, CancelledDialogsWriteAndShowNothing) {
    // With no answers queued, every dialog counts as cancelled: the three save dialogs (GIF,
    // strip, metrics) and the one folder dialog of the PNG sequence.
    for (const char* format : {"gif", "spritesheet", "png_sequence"}) {
        setPreference(QStringLiteral("gif_export_format"), QString::fromLatin1(format));
        state->saveAsGifExport();
        EXPECT_FALSE(state->exports().exportRunning()) << format;
    }
    state->saveMetricsToFile();
    EXPECT_EQ(fakes.fileDialogs.saveRequests.size(), 3u);
    EXPECT_EQ(fakes.fileDialogs.folderRequests.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.messages.messages.empty()) << fakes.messages.last().toStdString();
    EXPECT_TRUE(filesInDocuments().isEmpty());

    // A format the program does not know: no dialog, no message.
    setPreference(QStringLiteral("gif_export_format"), QStringLiteral("webp"));
    state->saveAsGifExport();
    EXPECT_EQ(fakes.fileDialogs.saveRequests.size(), 3u);
    EXPECT_TRUE(fakes.messages.messages.empty());
}

TEST_F(ExportsTest, ACancelledExportLeavesNoFileAndShowsNothing) {
    for (const char* format : {"gif", "spritesheet", "png_sequence"}) {
        SCOPED_TRACE(format);
        setPreference(QStringLiteral("gif_export_format"), QString::fromLatin1(format));
        // Both a file answer and a folder answer are queued so whichever dialog the format asks is
        // answered.
        fakes.fileDialogs.saveFileAnswers.push_back(documents.filePath(QStringLiteral("x")));
        fakes.fileDialogs.chooseFolderAnswers.push_back(documents.path());
        QSignalSpy finished(&state->exports(), &SpriteSheetTesterExports::exportFinished);
        {
            // With every worker held, the export is started but cannot progress, so the cancel
            // lands before any frame is done; leaving the block releases the workers.
            HeldWorkers held;
            state->saveAsGifExport();
            ASSERT_TRUE(state->exports().exportRunning());
            EXPECT_EQ(state->exports().framesTotal(), 12);
            EXPECT_TRUE(state->exports().exportCancellable());
            EXPECT_TRUE(state->cancelExport());
            // After a cancel the export is no longer cancellable, though it keeps running until
            // exportFinished.
            EXPECT_FALSE(state->exports().exportCancellable());
        }
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_FALSE(state->exports().exportRunning());
        QCoreApplication::processEvents();
        EXPECT_TRUE(fakes.messages.messages.empty()) << fakes.messages.last().toStdString();
        EXPECT_TRUE(filesInDocuments().isEmpty())
            << filesInDocuments().join(QLatin1Char(' ')).toStdString();
        // Clears the answer the format did not use, so it cannot answer the next format's dialog.
        fakes.fileDialogs.saveFileAnswers.clear();
        fakes.fileDialogs.chooseFolderAnswers.clear();
    }
}

TEST_F(ExportsTest, EachFailureReachesTheMessageSinkWithItsDetail) {
    const QString blocker = documents.filePath(QStringLiteral("a file"));
    ASSERT_TRUE(QFile(blocker).open(QIODevice::WriteOnly));
    struct Case {
        const char* name;
        const char* format;
        // 0.5-pixel cells give frames with no whole pixel, which the first two cases use to reach
        // the two image failures.
        double cellSize; // the grid's frame width and height
        QString folder;  // empty: the documents folder lookup fails with `lookupError`
        QString lookupError;
        QString target; // the dialog's answer
        QString detail;
    };
    const Case cases[] = {
        {"cells without pixels",
         "gif",
         0.5,
         documents.path(),
         {},
         documents.filePath(QStringLiteral("a.gif")),
         QStringLiteral(
             "No frames available to export. Please ensure frames are calculated correctly.")},
        {"strip that cannot be encoded",
         "spritesheet",
         0.5,
         documents.path(),
         {},
         documents.filePath(QStringLiteral("a.png")),
         QStringLiteral("Error processing image data. The image may be corrupted.")},
        {"documents folder refused",
         "gif",
         64,
         {},
         QStringLiteral("access to Documents denied"),
         {},
         QStringLiteral("Permission denied. Please check file access permissions.")},
        {"path under a file",
         "gif",
         64,
         documents.path(),
         {},
         blocker + QStringLiteral("/a.gif"),
         QStringLiteral("Please try again or check that the file path is valid.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPreference(QStringLiteral("gif_export_format"), QString::fromLatin1(c.format));
        GridParams grid = state->grid();
        grid.frameWidth = grid.frameHeight = c.cellSize;
        state->setGrid(grid);
        state->calculateFrames();
        // An empty folder field selects a failing documents lookup with that case's text; for the
        // others the lookup gives the folder.
        folders.answer = c.folder.isEmpty() ? Result<QString>::failure(c.lookupError)
                                            : Result<QString>(c.folder);
        // The refused-folder case queues no dialog answer.
        if (!c.target.isEmpty()) {
            fakes.fileDialogs.saveFileAnswers.push_back(c.target);
        }
        ASSERT_TRUE(messageAfter([&]() { state->saveAsGifExport(); }));
        EXPECT_EQ(fakes.messages.last(), QStringLiteral("Failed to export. ") + c.detail);
        EXPECT_EQ(fakes.messages.messages.back().durationMs, 5000);
        EXPECT_TRUE(fakes.messages.messages.back().actionLabel.isEmpty());
    }
    // None of the failing cases leaves a file; only the blocking file made at the start remains.
    EXPECT_EQ(filesInDocuments(), QStringList{QStringLiteral("a file")});
}

TEST_F(ExportsTest, MetricsFileTakesTheExportTextAndReportsItsPath) {
    const QString path = documents.filePath(QStringLiteral("metrics"));
    fakes.fileDialogs.saveFileAnswers.push_back(path);
    ASSERT_TRUE(messageAfter([&]() { state->saveMetricsToFile(); }));
    const FakeFileDialogs::SaveRequest& asked = fakes.fileDialogs.saveRequests.front();
    EXPECT_EQ(asked.title, QStringLiteral("Save Export File"));
    EXPECT_EQ(asked.suggestedName,
              QStringLiteral("sprite_metrics_") + stamp() + QStringLiteral(".txt"));
    EXPECT_EQ(asked.startFolder, documents.path());
    EXPECT_EQ(asked.filter.patterns, QStringList{QStringLiteral("*.txt")});
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Saved to: ") + path);
    expectCopyPath(path);
    const QString text = QString::fromUtf8(readAll(path));
    // Rect.fromLTWH(128, 192, 64, 64) is cell 11, the last cell of the 3 x 4 grid.
    EXPECT_TRUE(text.contains(QStringLiteral("Rect.fromLTWH(128, 192, 64, 64)")));
    EXPECT_TRUE(text.contains(QStringLiteral("assets/sprites/cells.png")));

    // An empty grid saves exactly the text that says so; a failure names its cause.
    GridParams grid = state->grid();
    // Zero columns give no frames, and the file then holds exactly the text "No frames
    // calculated".
    grid.columns = 0;
    state->setGrid(grid);
    state->calculateFrames();
    fakes.fileDialogs.saveFileAnswers.push_back(path);
    ASSERT_TRUE(messageAfter([&]() { state->saveMetricsToFile(); }));
    EXPECT_EQ(readAll(path), QByteArray("No frames calculated"));

    folders.answer = Result<QString>::failure(QStringLiteral("No documents folder"));
    // The lookup failure comes before any dialog, so no answer is queued and the message carries
    // the lookup's own text.
    ASSERT_TRUE(messageAfter([&]() { state->saveMetricsToFile(); }));
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Failed to save file: No documents folder"));
}

TEST_F(ExportsTest, FramePictureGoesIntoDocumentsUnderItsPositionAndTime) {
    // A single frame asks no dialog: it goes straight into the documents folder as
    // frame_<position>_<stamp>.png.
    ASSERT_TRUE(messageAfter([&]() { state->saveFrameAsPicture(3); }));
    const QString path =
        documents.path() + QStringLiteral("/frame_3_") + stamp() + QStringLiteral(".png");
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Frame saved to: ") + path);
    expectCopyPath(path);
    const QImage picture(path);
    ASSERT_EQ(picture.size(), QSize(64, 64));
    EXPECT_EQ(picture.pixel(5, 5), cellColour(3));

    // Positions without a cell do nothing at all.
    for (std::int64_t position : {std::int64_t(12), std::int64_t(-1)}) {
        state->saveFrameAsPicture(position);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.messages.messages.size(), 1u);
    EXPECT_EQ(filesInDocuments().size(), 1);

    folders.answer = Result<QString>::failure(QStringLiteral("No documents folder"));
    ASSERT_TRUE(messageAfter([&]() { state->saveFrameAsPicture(0); }));
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Failed to save frame: No documents folder"));
}

TEST(ExportProgressBarTest, ShowsFramesDoneOfTotalAndOffersCancelUntilWriting) {
    ExportProgressBar bar(nullptr, 0);
    QSignalSpy cancel(&bar, &ExportProgressBar::cancelRequested);
    EXPECT_FALSE(bar.isVisibleTo(nullptr));
    bar.begin();
    // The arguments are the frames done, the total and whether cancelling is still offered.
    bar.setProgress(3, 12, true);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.text(), QStringLiteral("Exporting frame 3 of 12"));
    EXPECT_EQ(bar.bar()->value(), 3);
    EXPECT_TRUE(bar.cancelButton()->isEnabled());
    bar.cancelButton()->click();
    EXPECT_EQ(cancel.count(), 1);

    // Once cancelling is no longer offered, the bar says it is writing files and disables its
    // cancel button.
    bar.setProgress(12, 12, false);
    EXPECT_EQ(bar.text(), QStringLiteral("Writing files..."));
    EXPECT_FALSE(bar.cancelButton()->isEnabled());
    bar.end();
    EXPECT_TRUE(bar.isHidden());
}

TEST(ExportProgressBarTest, TheWindowsCancelStopsTheSpriteSheetTesterExport) {
    FakeServices fakes;
    QTemporaryDir documents;
    // This test builds the whole app, so it sets the fake documents folder directly instead of
    // using the scripted folders.
    fakes.folders.documents = documents.path();
    fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
    const QString key = QStringLiteral("assets/sprites/cells.png");
    fakes.assets.files.insert(key, cellSheetPng());
    fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest({key}));
    SpriteSheetTesterApp app(fakes.services());
    SpriteSheetTesterScreenState& state = app.testerScreen().state();
    ASSERT_TRUE(waitForLoad(state));
    QCoreApplication::processEvents();
    fakes.messages.messages.clear();

    fakes.fileDialogs.saveFileAnswers.push_back(documents.filePath(QStringLiteral("a.gif")));
    QSignalSpy finished(&state.exports(), &SpriteSheetTesterExports::exportFinished);
    {
        HeldWorkers held;
        state.saveAsGifExport();
        // The window's bar offers cancel while the held workers keep the export from progressing;
        // clicking it disables the button straight away.
        EXPECT_TRUE(app.exportProgress().cancelButton()->isEnabled());
        app.exportProgress().cancelButton()->click();
        EXPECT_FALSE(app.exportProgress().cancelButton()->isEnabled());
    }
    ASSERT_TRUE(finished.wait(30000));
    // The bar hides once the cancelled export finishes, and neither a message nor a file is left
    // behind.
    EXPECT_TRUE(app.exportProgress().isHidden());
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.messages.messages.empty());
    EXPECT_TRUE(QDir(documents.path()).isEmpty());
}

} // namespace
} // namespace tavrel::testing
