// Opening sheets from outside the program: a file named at start, files dropped onto the
// window, and the recently opened files in the image list.
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include "app/sprite_sheet_tester_app.h"
#include "model/auto_save_record.h"
#include "platform/auto_save_store.h"
#include "platform/fakes/fake_services.h"
#include "ui/sprite_sheet_tester/recent_sheets.h"
#include "ui/sprite_sheet_tester/recover_auto_save_dialog.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <memory>

namespace tavrel::testing {
namespace {

using namespace std::chrono_literals;

// The message expected when a file exists but cannot be decoded as an image.
const QString kCorrupted =
    QStringLiteral("Failed to load image. The file may be corrupted or not a valid image file.");

class DesktopOpenTest : public ::testing::Test {
protected:
    FakeServices fakes;
    QTemporaryDir dir;

    // Each test starts with the auto_detect_grid preference off and one bundled 120 x 60 sheet in
    // the fake assets, listed in the manifest. Screens show that sheet before any file.
    void SetUp() override {
        fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        const QString key = QStringLiteral("assets/sprites/bundled.png");
        fakes.assets.files.insert(key, pngBytes(120, 60));
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest({key}));
    }

    /// A w x h PNG in the temporary folder.
    QString sheetFile(const QString& name, int w = 64, int h = 32) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(w, h, Qt::green));
        return path;
    }

    // Writes plain text, so a file given an image name still fails to load.
    QString textFile(const QString& name) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture\n");
        return path;
    }

    bool messageShown(const QString& text) { return fakes.messages.texts().contains(text); }

    // Reads the combo box's item texts in display order, for comparison with the whole list at
    // once.
    static QStringList listed(const QComboBox& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) {
            out << list.itemText(i);
        }
        return out;
    }
};

// --- tavrel FILE ---

TEST_F(DesktopOpenTest, AFileNamedAtStartIsShownOverTheBundledSheetAndRemembered) {
    const QString path = sheetFile("walk.png", 64, 32);
    SpriteSheetTesterApp app(fakes.services());
    app.openAtStart(path);
    auto& state = app.testerScreen().state();
    // The load is asynchronous, so the test waits up to ten seconds for the file to become the
    // selected source.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state.selectedSource() == ImageSource::file(path); }, 10000));
    // Lets pending queued events run, so the image and the list reflect the finished load before
    // they are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(state.image().size(), QSize(64, 32));
    EXPECT_EQ(state.loadsInProgress(), 0) << "the bundled sheet finished first";
    // As picked: at the top of the list, above the bundled sheet, and listed once.
    auto* list = app.testerScreen().findChild<QComboBox*>(QStringLiteral("imageList"));
    EXPECT_EQ(listed(*list), QStringList({"walk.png", "bundled.png"}));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(fakes.preferences.values.value("recent_files").toStringList(), QStringList{path});
}

TEST_F(DesktopOpenTest, AFileThatCannotBeLoadedGivesTheLoadFailureMessage) {
    struct Case {
        const char* name;
        bool exists;
        QString message;
    };
    // A missing file gives a not-found message that names the folder in native separators. An
    // existing non-image gives the corrupted-file message.
    const Case cases[] = {
        {"gone.png", false,
         "Failed to load image. \"gone.png\" was not found in " +
             QDir::toNativeSeparators(dir.path()) + "."},
        {"notes.png", true, kCorrupted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared before each case, so a message left by the previous case cannot
        // satisfy the wait.
        fakes.messages.messages.clear();
        const QString path =
            c.exists ? textFile(QString::fromLatin1(c.name)) : dir.filePath(c.name);
        SpriteSheetTesterApp app(fakes.services());
        app.openAtStart(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return messageShown(c.message); }, 10000));
        const auto& state = app.testerScreen().state();
        EXPECT_EQ(state.selectedSource(), ImageSource::asset("assets/sprites/bundled.png"));
        EXPECT_EQ(state.image().size(), QSize(120, 60)) << "the bundled sheet stays shown";
        // A file that fails to load is never written to recent_files.
        EXPECT_FALSE(fakes.preferences.values.contains("recent_files"));
    }
}

TEST_F(DesktopOpenTest, TheFileWaitsForTheRecoveryOfferToBeAnswered) {
    // An auto-save record from five minutes before the fake clock's time, with six columns, is
    // enough to raise the recovery offer at start.
    AutoSaveRecord record;
    record.grid.columns = 6;
    record.timestamp = fakes.clock.current - 5min;
    writeAutoSave(fakes.preferences, record);
    const QString path = sheetFile("walk.png");

    SpriteSheetTesterApp app(fakes.services());
    app.openAtStart(path);
    auto& state = app.testerScreen().state();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.image().isNull(); }, 10000));
    ASSERT_TRUE(state.autoSaveOfferPending());
    // Gives a wrongly started load time to begin before the test checks that none is running.
    QTest::qWait(50);
    EXPECT_EQ(state.loadsInProgress(), 0);
    EXPECT_EQ(state.selectedSource(), ImageSource::asset("assets/sprites/bundled.png"))
        << "nothing opens over the open offer";

    // Accepting the offer first restores the saved grid and then opens the waiting file.
    app.testerScreen().recoverDialog()->accept();
    ASSERT_TRUE(waitForLoad(state));
    EXPECT_EQ(state.selectedSource(), ImageSource::file(path));
    EXPECT_EQ(state.columns(), 6) << "the restored grid, then the file as if picked";
}

// --- drops ---

class DropTest : public DesktopOpenTest {
protected:
    std::unique_ptr<SpriteSheetTesterScreen> screen;

    // The screen is built directly, without the app, and messages from its start-up load are
    // cleared so each test sees only what the drop produced.
    void SetUp() override {
        DesktopOpenTest::SetUp();
        screen = std::make_unique<SpriteSheetTesterScreen>(fakes.services(), [] {});
        ASSERT_TRUE(waitForLoad(screen->state()));
        fakes.messages.messages.clear();
    }

    /// Drops the URLs onto `onto` (the screen when null); whether the drop was taken.
    bool drop(const QList<QUrl>& urls, QWidget* onto = nullptr) {
        QWidget* target = onto != nullptr ? onto : screen.get();
        QMimeData data;
        data.setUrls(urls);
        // As in a real drag, the drop is sent only if the drag-enter event was accepted; a refused
        // enter returns false.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        // The result tells whether the target accepted the drop; it does not tell whether the file
        // loaded.
        return event.isAccepted();
    }
};

TEST_F(DropTest, OneSheetFileOpensAsIfPicked) {
    const QString path = sheetFile("run.png", 40, 20);
    ASSERT_TRUE(drop({QUrl::fromLocalFile(path)}));
    auto& state = screen->state();
    ASSERT_TRUE(waitForLoad(state));
    EXPECT_EQ(state.selectedSource(), ImageSource::file(path));
    EXPECT_EQ(state.imageSources().front(), ImageSource::file(path));
    EXPECT_TRUE(fakes.messages.texts().isEmpty());
    EXPECT_EQ(screen->recentSheets().list().paths(), QStringList{path});
}

// Three items: a text file, then two sheets. Only the first loadable sheet opens, and the message
// counts all three items.
TEST_F(DropTest, SeveralFilesOpenTheFirstSheetAndSaySo) {
    const QString first = sheetFile("a.png", 40, 20);
    const QString second = sheetFile("b.png");
    // Onto a number field, which would otherwise take the file as text.
    auto* field = screen->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    const QString before = field->text();
    ASSERT_TRUE(drop({QUrl::fromLocalFile(textFile("notes.txt")), QUrl::fromLocalFile(first),
                      QUrl::fromLocalFile(second)},
                     field));
    ASSERT_TRUE(waitForLoad(screen->state()));
    EXPECT_EQ(screen->state().selectedSource(), ImageSource::file(first));
    EXPECT_EQ(fakes.messages.texts(), QStringList{"3 items dropped: opened a.png only"});
    // The field's text is unchanged, so the screen handled the drop rather than the line edit.
    EXPECT_EQ(field->text(), before);
    // Two sources: the bundled sheet and the one opened file.
    EXPECT_EQ(screen->state().imageSources().size(), 2u) << "only the opened file is listed";
}

TEST_F(DropTest, SomethingElseSaysWhatCanBeDroppedAndChangesNothing) {
    auto& state = screen->state();
    const auto sources = state.imageSources();
    const auto history = state.undoStack().size();
    ASSERT_TRUE(drop({QUrl::fromLocalFile(textFile("notes.txt")),
                      QUrl(QStringLiteral("https://example.com/sheet.png"))}));
    EXPECT_EQ(state.loadsInProgress(), 0);
    EXPECT_EQ(state.imageSources(), sources);
    EXPECT_EQ(state.image().size(), QSize(120, 60));
    // An unchanged undo stack shows the refused drop added no undoable step.
    EXPECT_EQ(state.undoStack().size(), history);
    EXPECT_EQ(
        fakes.messages.texts(),
        QStringList{"Only PNG, JPEG, GIF or BMP images or atlas JSON files can be opened here"});
    EXPECT_FALSE(fakes.preferences.values.contains("recent_files"));
}

// --- recent files ---

TEST_F(DesktopOpenTest, RecentFilesFollowTheBundledSheetsAndAVanishedOneGoesWhenChosen) {
    const QString walk = sheetFile("walk.png", 40, 20);
    const QString gone = dir.filePath("gone.png");
    const QString run = sheetFile("run.png", 30, 30);
    // The stored list has a file that does not exist in the middle, to check both marking and
    // removal.
    fakes.preferences.values.insert("recent_files", QStringList{walk, gone, run});

    auto screen = std::make_unique<SpriteSheetTesterScreen>(fakes.services(), [] {});
    auto& state = screen->state();
    ASSERT_TRUE(waitForLoad(state));
    auto* list = screen->findChild<QComboBox*>(QStringLiteral("imageList"));
    // Recent files follow the bundled sheets in their stored order, and the one that no longer
    // exists is shown as missing.
    EXPECT_EQ(listed(*list),
              QStringList({"bundled.png", "walk.png", "gone.png (missing)", "run.png"}));

    // The vanished file: the load failure message, and it leaves the list and the store.
    fakes.messages.messages.clear();
    // Index 2 is gone.png, because index 0 is the bundled sheet.
    emit list->activated(2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return messageShown("Failed to load image. \"gone.png\" was not found in " +
                                QDir::toNativeSeparators(dir.path()) + ".");
        },
        10000));
    EXPECT_EQ(listed(*list), QStringList({"bundled.png", "walk.png", "run.png"}));
    EXPECT_EQ(fakes.preferences.values.value("recent_files").toStringList(),
              QStringList({walk, run}));

    // Choosing a recent file opens it and makes it the newest.
    emit list->activated(2);
    ASSERT_TRUE(waitForLoad(state));
    EXPECT_EQ(state.image().size(), QSize(30, 30));
    EXPECT_EQ(list->currentText(), "run.png");
    // The opened file moves to the front of recent_files.
    EXPECT_EQ(fakes.preferences.values.value("recent_files").toStringList(),
              QStringList({run, walk}));

    // The next run lists them in that order.
    screen.reset();
    SpriteSheetTesterScreen again(fakes.services(), [] {});
    ASSERT_TRUE(waitForLoad(again.state()));
    auto* againList = again.findChild<QComboBox*>(QStringLiteral("imageList"));
    EXPECT_EQ(listed(*againList), QStringList({"bundled.png", "run.png", "walk.png"}));
}

TEST_F(DesktopOpenTest, AFileThatGoesLaterIsMarkedWhenTheListOpens) {
    const QString walk = sheetFile("walk.png", 40, 20);
    fakes.preferences.values.insert("recent_files", QStringList{walk});
    SpriteSheetTesterScreen screen(fakes.services(), [] {});
    ASSERT_TRUE(waitForLoad(screen.state()));
    auto* list = screen.findChild<QComboBox*>(QStringLiteral("imageList"));
    ASSERT_EQ(listed(*list), QStringList({"bundled.png", "walk.png"}));

    // The file is deleted after the list was filled, so the list still shows it as present.
    ASSERT_TRUE(QFile::remove(walk));
    // Opening the popup checks the files again, which is when the deleted one gets its missing
    // mark.
    list->showPopup();
    EXPECT_EQ(listed(*list), QStringList({"bundled.png", "walk.png (missing)"}));
    list->hidePopup();
}

} // namespace
} // namespace tavrel::testing
