/*
 * Runs the program twice over the same preference file to check what survives a restart. The first
 * run stores settings, saves a 5 by 2 preset, forces one auto-save tick and then sets 7 columns.
 * The second run must show the stored settings and the 7 by 2 grid and keep the preset. It must
 * also offer the auto-save, and accepting it brings back 5 by 2 and ten frames.
 */
#include "app/sprite_sheet_tester_app.h"
#include "platform/fakes/fake_services.h"
#include "platform/qt_preference_store.h"
#include "platform/resource_asset_bundle.h"
#include "ui/sprite_sheet_tester/recover_auto_save_dialog.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

bool waitForLoad(SpriteSheetTesterScreenState& state) {
    QSignalSpy spy(&state, &SpriteSheetTesterScreenState::loadFinished);
    // Passes only if loadFinished arrives within ten seconds with a true first argument.
    return spy.wait(10000) && spy.first().first().toBool();
}

/// The whole program over a real preference file, the bundled assets and fakes for the rest.
struct ProgramRun {
    FakeServices fakes;
    ResourceAssetBundle assets;
    std::unique_ptr<QtPreferenceStore> store;
    std::unique_ptr<SpriteSheetTesterApp> app;

    // Members are destroyed in reverse order, so the app goes before the store, assets and fakes
    // its services point to.
    explicit ProgramRun(const QString& storePath) {
        store = std::make_unique<QtPreferenceStore>(storePath);
        Services services = fakes.services();
        services.assets = &assets;
        services.preferences = store.get();
        services.messages = nullptr; // the window's own message bar
        app = std::make_unique<SpriteSheetTesterApp>(services);
        app->show();
    }
    SpriteSheetTesterScreen& testerScreen() { return app->testerScreen(); }
    SpriteSheetTesterScreenState& state() { return app->testerScreen().state(); }
};

TEST(Restart, SettingsGridPresetsAndTheRecentAutoSaveComeBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tavrel.ini");

    {
        // The first run sits in its own scope, so its window and store are destroyed before the
        // second run opens the same file.
        ProgramRun first(path);
        ASSERT_TRUE(waitForLoad(first.state()));
        // What the settings page writes, then reads back as it closes.
        first.store->setBool(QStringLiteral("auto_detect_grid"), false);
        first.store->setString(QStringLiteral("export_language"), QStringLiteral("Lua"));
        first.store->setInt(QStringLiteral("theme_mode"), 2);
        first.state().loadPreferences();

        first.state().changeColumns(5);
        first.state().changeRows(2);
        first.state().saveAsPreset(QStringLiteral("Five by two"));

        QTimer* timer = first.state().autoSaveTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 30000);
        // An interval of 1 ms brings the tick at once instead of after the 30 seconds checked
        // above. Stopping the timer afterwards keeps the later column change out of the auto-save.
        timer->setInterval(1); // the next tick now
        QSignalSpy tick(timer, &QTimer::timeout);
        ASSERT_TRUE(tick.wait(5000));
        timer->stop();

        first.state().changeColumns(7); // after the auto-save
    }

    ProgramRun second(path);
    ASSERT_TRUE(waitForLoad(second.state()));
    QCoreApplication::processEvents();
    auto& state = second.state();
    EXPECT_FALSE(state.autoDetectEnabled());
    EXPECT_EQ(state.exportLanguage(), "Lua");
    EXPECT_EQ(state.themeMode(), ThemeMode::Dark);
    EXPECT_TRUE(second.app->darkThemeShown());
    // Columns show 7, the value set after the auto-save, so the restart reads the preference file
    // and not the auto-save.
    EXPECT_EQ(state.columns(), 7);
    EXPECT_EQ(state.rows(), 2);
    ASSERT_EQ(state.presets().size(), 1u);
    EXPECT_EQ(state.presets()[0].name, "Five by two");
    EXPECT_EQ(state.presets()[0].columns, 5);

    RecoverAutoSaveDialog* offer = second.testerScreen().recoverDialog();
    ASSERT_NE(offer, nullptr) << "the auto-save of the first run is offered";
    EXPECT_TRUE(offer->textLabel()->text().startsWith("Found auto-saved data from "));
    QTest::mouseClick(offer->yesButton(), Qt::LeftButton);
    // Accepting the offer restores the grid from the auto-save tick, 5 by 2, which gives 5 * 2 =
    // 10 frames.
    EXPECT_EQ(state.columns(), 5);
    EXPECT_EQ(state.rows(), 2);
    EXPECT_EQ(state.frames()->size(), 10u);
    EXPECT_FALSE(state.image().isNull()) << "the sheet on screen stays";
}

} // namespace
} // namespace tavrel
