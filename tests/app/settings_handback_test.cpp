/*
 * Drives the whole window over fake services to check what closing the settings page does. Choices
 * made on the page reach the tester screen's state, the stored preferences and the application
 * palette only when the page closes; the auto-save switch is the exception and acts at once. The
 * fixture builds a fresh app for each test, with grid auto-detection off and an empty asset
 * manifest, and restores the application palette afterwards because theme changes alter it for the
 * whole process. Helpers treat the settings page as the current widget of the screen stack and
 * click its buttons by object name.
 */
#include "app/sprite_sheet_tester_app.h"
#include "platform/fakes/fake_services.h"
#include "ui/about/about_dialog.h"
#include "ui/batch_conversion/batch_conversion_screen.h"
#include "ui/settings/settings_page.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

/// The whole window over fakes; the application palette is put back afterwards.
class SettingsHandBackTest : public ::testing::Test {
protected:
    FakeServices fakes;
    // Captured before the app exists, so that TearDown can undo the palette change a test's theme
    // choice makes to the whole QApplication.
    QPalette palette = QApplication::palette();
    std::unique_ptr<SpriteSheetTesterApp> app;

    void SetUp() override {
        fakes.preferences.values.insert("auto_detect_grid", false);
        fakes.assets.files.insert("AssetManifest.json", testing::manifest({}));
        app = std::make_unique<SpriteSheetTesterApp>(fakes.services());
    }
    void TearDown() override {
        // The app is destroyed first and the palette restored second, so the next test starts from
        // the palette that existed before this fixture's app.
        app.reset();
        QApplication::setPalette(palette);
    }
    SpriteSheetTesterScreen& testerScreen() { return app->testerScreen(); }
    SpriteSheetTesterScreenState& state() { return testerScreen().state(); }
    // Null whenever the top of the stack is not a SettingsPage, which lets click() and the tests
    // detect that the page is not shown.
    SettingsPage* page() { return qobject_cast<SettingsPage*>(app->screens().currentWidget()); }
    // An ASSERT in a void helper returns only from click itself: the failure is recorded, but the
    // calling test carries on.
    void click(const char* name) {
        ASSERT_NE(page(), nullptr);
        auto* b = page()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

TEST_F(SettingsHandBackTest, ClosingThePageReReadsTheSpriteSheetTesterAndTheTheme) {
    // The grid size is recorded up front so the end of the test can show that handing back the
    // settings leaves columns and rows untouched.
    const auto columns = state().columns();
    const auto rows = state().rows();
    testerScreen().settingsButton()->click();
    ASSERT_NE(page(), nullptr);
    click("themeOption_Dark");
    click("languageOption_Lua");
    click("colorOption_Green");
    // Nothing is handed back before the page closes.
    EXPECT_EQ(state().exportLanguage(), "Dart");
    EXPECT_FALSE(app->darkThemeShown());

    click("backButton");
    EXPECT_EQ(app->screens().currentWidget(), &testerScreen());
    EXPECT_EQ(state().exportLanguage(), "Lua");
    EXPECT_EQ(state().themeMode(), ThemeMode::Dark);
    EXPECT_EQ(state().primaryColor().rgba(), 0xFF4CAF50u);
    EXPECT_TRUE(app->darkThemeShown());
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), 0xFF4CAF50u);
    // The grid never changes on this path.
    EXPECT_EQ(state().columns(), columns);
    EXPECT_EQ(state().rows(), rows);
}

TEST_F(SettingsHandBackTest, SwitchingAutoSaveTakesEffectAtOnce) {
    // The timer is expected to run from the start because these fakes never set auto_save_enabled.
    ASSERT_TRUE(state().autoSaveTimerRunning());
    testerScreen().openSettings();
    // Each click toggles the switch. The timer and the save and reload buttons follow at once,
    // without waiting for backButton: off shows save and reload, and on hides save.
    click("autoSaveSwitch");
    EXPECT_FALSE(state().autoSaveTimerRunning());
    EXPECT_FALSE(testerScreen().saveButton()->isHidden());
    EXPECT_FALSE(testerScreen().reloadButton()->isHidden());
    click("autoSaveSwitch");
    EXPECT_TRUE(state().autoSaveTimerRunning());
    EXPECT_TRUE(testerScreen().saveButton()->isHidden());
    // The third toggle leaves auto-save off, so closing the page must both stop the timer and
    // store false in the preferences.
    click("autoSaveSwitch");
    click("backButton");
    EXPECT_FALSE(state().autoSaveEnabled());
    EXPECT_FALSE(state().autoSaveTimerRunning());
    EXPECT_EQ(fakes.preferences.values.value("auto_save_enabled"), QVariant(false));
}

TEST_F(SettingsHandBackTest, ThePageOpensOnTopOfWhateverIsShownAndReturnsToIt) {
    auto* above = new QWidget;
    app->pushScreen(above);
    testerScreen().openSettings();
    ASSERT_NE(page(), nullptr);
    click("backButton");
    EXPECT_EQ(app->screens().currentWidget(), above);
    // A count of 2, the tester plus the pushed widget, shows that closing the page removed it from
    // the stack and left the widget below it in place.
    EXPECT_EQ(app->screens().count(), 2);
}

TEST_F(SettingsHandBackTest, TheBatchConverterOpensTheSamePageAndDialog) {
    testerScreen().batchButton()->click();
    auto* batch = qobject_cast<BatchConversionScreen*>(app->screens().currentWidget());
    ASSERT_NE(batch, nullptr);
    // The batch screen's own settings button opens the same SettingsPage type, and the language
    // chosen there reaches the tester's state, so both screens share one hand-back path.
    batch->findChild<QToolButton*>("settingsButton")->click();
    ASSERT_NE(page(), nullptr);
    click("languageOption_Python");
    click("backButton");
    EXPECT_EQ(app->screens().currentWidget(), batch);
    EXPECT_EQ(state().exportLanguage(), "Python");

    batch->findChild<QToolButton*>("aboutButton")->click();
    auto* about = app->findChild<AboutDialog*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // The dialog is closed so it does not stay visible after the test.
    about->close();
}

} // namespace
} // namespace tavrel
