/*
 * Checks how the app state turns the stored theme_mode and primary_color preferences into a theme
 * mode, a primary colour and a swatch, including absent, out-of-range and wrongly typed values. It
 * also checks that a null store keeps fixed defaults and that loadTheme re-reads the store and
 * signals once.
 */
#include "app/sprite_sheet_tester_app_state.h"

#include "platform/fakes/memory_preference_store.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(AppThemeTest, StoredSettingsDecodeToModeAndSwatch) {
    // Read row by row: no values give System and Blue; modes 1, 2 and 0 give Light, Dark and
    // System; 7 reads as Dark and -3 as System; a colour outside the swatches keeps its value
    // while the swatch falls back to Blue.
    const struct Case {
        QVariant mode;
        QVariant color;
        AppThemeMode expectedMode;
        QRgb expectedColor;
        Swatch expectedSwatch;
    } cases[] = {
        {{}, {}, AppThemeMode::System, 0xFF2196F3, Swatch::Blue},
        {qint64(1), qint64(0xFF9C27B0), AppThemeMode::Light, 0xFF9C27B0, Swatch::Purple},
        {qint64(2), qint64(0xFF4CAF50), AppThemeMode::Dark, 0xFF4CAF50, Swatch::Green},
        {qint64(0), qint64(0xFFFF9800), AppThemeMode::System, 0xFFFF9800, Swatch::Orange},
        {qint64(7), qint64(0xFFF44336), AppThemeMode::Dark, 0xFFF44336, Swatch::Blue},
        {qint64(-3), qint64(0x1FF2196F3), AppThemeMode::System, 0xFF2196F3, Swatch::Blue},
        // A value of the wrong type reads as absent.
        {QStringLiteral("dark"), QStringLiteral("red"), AppThemeMode::System, 0xFF2196F3,
         Swatch::Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toString().toStdString() + " " + c.color.toString().toStdString());
        MemoryPreferenceStore store;
        // An invalid QVariant means the preference was never written, so the key is left out of
        // the store rather than set.
        if (c.mode.isValid()) {
            store.setValue(QStringLiteral("theme_mode"), c.mode);
        }
        if (c.color.isValid()) {
            store.setValue(QStringLiteral("primary_color"), c.color);
        }
        SpriteSheetTesterAppState state(&store);
        EXPECT_EQ(state.themeMode(), c.expectedMode);
        EXPECT_EQ(state.primaryColor().rgba(), c.expectedColor);
        EXPECT_EQ(state.swatch(), c.expectedSwatch);
    }
}

TEST(AppThemeTest, WithoutAStoreTheLightBlueThemeStays) {
    // With a null store nothing is read, and the result differs from an empty store's: Light
    // rather than System.
    SpriteSheetTesterAppState state(nullptr);
    EXPECT_EQ(state.themeMode(), AppThemeMode::Light);
    EXPECT_EQ(state.swatch(), Swatch::Blue);
}

TEST(AppThemeTest, LoadingAgainPicksUpChangedSettings) {
    MemoryPreferenceStore store;
    SpriteSheetTesterAppState state(&store);
    // A change to the store after construction has no effect until loadTheme runs, and changed
    // must fire exactly once for that reload.
    store.setInt(QStringLiteral("theme_mode"), 2);
    int changes = 0;
    QObject::connect(&state, &SpriteSheetTesterAppState::changed, [&] { ++changes; });
    state.loadTheme();
    EXPECT_EQ(state.themeMode(), AppThemeMode::Dark);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace tavrel
