/*
 * Widget tests for SpriteSheetTesterScreen built over FakeServices. Each test builds the screen on
 * fake assets, finds child widgets by object name and drives either the screen's state or its
 * widgets. It then checks labels, buttons, visibility and layout. Loads are awaited with
 * waitForLoad before anything is read.
 */
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"

#include "platform/fakes/fake_services.h"
#include "platform/fakes/log_capture.h"
#include "ui/sprite_sheet_tester/full_screen_sheet_view.h"
#include "ui/sprite_sheet_tester/sheet_panel.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using testing::manifest;
using testing::pngBytes;
using testing::waitForLoad;

const QString kSprites = QStringLiteral("assets/sprites/");

class ScreenTest : public ::testing::Test {
protected:
    FakeServices fakes;
    std::unique_ptr<SpriteSheetTesterScreen> screen;

    /// Builds the screen over the given bundled sheets, waiting for the first to load.
    void build(const QList<std::pair<QString, QByteArray>>& sheets = {}) {
        // Each sheet is listed in the manifest and also stored under the sprites prefix; assets
        // from an earlier build stay in the fake map.
        QStringList keys;
        for (const auto& [name, bytes] : sheets) {
            keys << kSprites + name;
            fakes.assets.files.insert(kSprites + name, bytes);
        }
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest(keys));
        // A second build replaces the screen and destroys the old one. The fixed 1200 x 800 size
        // gives the layout checks a known starting width.
        screen = std::make_unique<SpriteSheetTesterScreen>(fakes.services(), [] {});
        screen->resize(1200, 800);
        if (!keys.isEmpty()) {
            ASSERT_TRUE(waitForLoad(state()));
        }
    }
    SpriteSheetTesterScreenState& state() { return screen->state(); }
    // Looks a child up by object name. A missing one is recorded with its name and returned as
    // null.
    template <class T> T* find(const char* name) {
        auto* w = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QPushButton* bottomButton() { return find<QPushButton>("frameSelectionButton"); }
};

TEST_F(ScreenTest, WithoutSheetsEverythingShowsTheNoImageState) {
    LogCapture log;
    build();
    // Without the logo asset the title holds only its text.
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to load logo: ")));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("titleLogo")), nullptr);
    // An empty list has no current index and shows the placeholder text instead.
    auto* list = find<QComboBox>("imageList");
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), "Choose an image...");
    EXPECT_TRUE(find<QWidget>("imageInfoCard")->isHidden());
    EXPECT_TRUE(find<QWidget>("externalFileBox")->isHidden());
    EXPECT_NE(find<QWidget>("parameterPanelHost"), nullptr);

    // A click on the empty sheet panel opens nothing.
    emit find<SheetPanel>("sheetPanel")->clicked();
    EXPECT_EQ(screen->findChild<FullScreenSheetView*>(), nullptr);
}

TEST_F(ScreenTest, BottomButtonFollowsTheImageAndTheCells) {
    build({{"a.png", pngBytes(192, 256)}});
    struct Expected {
        const char* text;
        const char* tooltip;
        bool enabled;
    };
    const auto check = [&](const Expected& e) {
        // A button shows "&&" as one "&".
        EXPECT_EQ(bottomButton()->text().replace("&&", "&"), e.text);
        EXPECT_EQ(bottomButton()->toolTip(), e.tooltip);
        EXPECT_EQ(bottomButton()->isEnabled(), e.enabled);
    };
    // With the 192 x 256 sheet loaded, cells exist, so the button opens frame selection.
    check({"Frame Selection & Sequences", "Open Frame Selection & Sequences", true});

    GridParams none = state().grid();
    // Zero columns leave no cells after calculateFrames, which disables the button and changes its
    // text and tooltip.
    none.columns = 0;
    state().setGrid(none);
    state().calculateFrames();
    check({"Adjust Parameters First", "Adjust parameters to generate frames (Frame 0-11)", false});

    // Pressing it recomputes the cells from the current grid.
    GridParams two = none;
    two.columns = 2;
    state().setGrid(two);
    // Enabled by hand, because the click must reach a button still disabled by the zero-column
    // grid.
    bottomButton()->setEnabled(true);
    bottomButton()->click();
    // Two columns times the current row count.
    EXPECT_EQ(state().frames()->size(), static_cast<size_t>(2 * two.rows));

    // Rebuilding without sheets leaves no image, so the button stays disabled and its tooltip asks
    // for a load.
    build();
    check({"Frame Selection & Sequences", "Load an image first", false});
}

TEST_F(ScreenTest, InformationCardShowsTheScaledSize) {
    build({{"wide.png", pngBytes(2000, 100)}});
    // The card reports the applied size, 2000 x 100 at half scale giving 1000 x 50, not the
    // decoded size.
    state().setImageScale(0.5);
    state().applyImageScale();
    EXPECT_FALSE(find<QWidget>("imageInfoCard")->isHidden());
    EXPECT_EQ(find<QLabel>("imageInfoText")->text(), "Image Size: 1000 x 50 pixels");
}

TEST_F(ScreenTest, LargeSheetsGetTheLargerShareButNeverMoreThanHalf) {
    const struct Case {
        int w, h;
        int sheetStretch, parameterStretch;
    } cases[] = {{499, 500, 2, 3}, {500, 500, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        build({{"s.png", pngBytes(c.w, c.h)}});
        // Shown so the layout assigns real widths.
        screen->show();
        auto* row = find<QWidget>("mainArea");
        auto* layout = qobject_cast<QHBoxLayout*>(row->layout());
        auto* sheet = find<QWidget>("sheetPanel");
        auto* parameters = find<QWidget>("parameterScroll");
        EXPECT_EQ(layout->stretch(layout->indexOf(sheet)), c.sheetStretch);
        EXPECT_EQ(layout->stretch(layout->indexOf(parameters)), c.parameterStretch);
        EXPECT_LE(sheet->width(), row->width() / 2);
        // After a smaller resize, processing events lets the layout run again before the
        // half-width check repeats.
        screen->resize(900, 700);
        QCoreApplication::processEvents();
        EXPECT_LE(sheet->width(), row->width() / 2);
    }
}

TEST_F(ScreenTest, PickedFileIsListedWithItsPathUntilAnAssetIsChosen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("hero.png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(64, 64));
    f.close();
    build({{"a.png", pngBytes(128, 128)}});
    screen->show();
    // Where the panels start: the path appearing or going must not move them.
    const auto panelsTop = [this] {
        QCoreApplication::processEvents();
        // Top of the panel row, in the screen's coordinates.
        return find<QWidget>("mainArea")->mapTo(screen.get(), QPoint(0, 0)).y();
    };
    const int assetTop = panelsTop();

    fakes.fileDialogs.openFileAnswers.push_back(path);
    // The button takes the queued path from the fake dialog.
    find<QPushButton>("pickFileButton")->click();
    ASSERT_TRUE(waitForLoad(state()));
    auto* list = find<QComboBox>("imageList");
    ASSERT_EQ(list->count(), 2);
    // The picked file goes first in the list, ahead of the one bundled sheet, and becomes current.
    EXPECT_EQ(list->itemText(0), "hero.png");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE(find<QWidget>("externalFileBox")->isHidden());
    EXPECT_EQ(find<QLabel>("externalFileText")->text(), "External file: " + path);
    EXPECT_EQ(panelsTop(), assetTop);

    // Emits activated the way a user choice would, switching to the bundled sheet at index 1.
    emit list->activated(1);
    ASSERT_TRUE(waitForLoad(state()));
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_TRUE(find<QWidget>("externalFileBox")->isHidden());
    EXPECT_EQ(panelsTop(), assetTop);
}

TEST_F(ScreenTest, ClickOnTheSheetOpensTheFullScreenView) {
    build({{"a.png", pngBytes(64, 64)}});
    emit find<SheetPanel>("sheetPanel")->clicked();
    auto* view = screen->findChild<FullScreenSheetView*>();
    ASSERT_NE(view, nullptr);
    // The view is modal; closing it lets the test end without it open.
    EXPECT_TRUE(view->isModal());
    view->close();
}

} // namespace
} // namespace tavrel
