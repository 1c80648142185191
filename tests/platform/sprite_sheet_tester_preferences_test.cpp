/*
 * Tests for loading and saving SpriteSheetTesterSettings through a MemoryPreferenceStore. They
 * cover the defaults from an empty store without any write, the decoding of stored values
 * including out-of-range theme modes and 64-bit colours, wrong-typed values falling back to
 * defaults with a log line, a full save that writes seventeen keys with one sync, the shared
 * subset of eleven keys, and the reader of the two theme keys.
 */
#include "platform/fakes/log_capture.h"
#include "platform/fakes/memory_preference_store.h"
#include "platform/sprite_sheet_tester_preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavrel {
namespace {

TEST(SpriteSheetTesterPreferences, EmptyStoreGivesTheDefaults) {
    MemoryPreferenceStore store;
    const SpriteSheetTesterSettings s = loadSpriteSheetTesterSettings(store);
    SpriteSheetTesterSettings expected;
    expected.themeMode = ThemeMode::System; // Light only until the store has been read
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.columns, 3);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.primaryColor, 0xFF2196F3u);
    EXPECT_EQ(s.exportLanguage, "Dart");
    EXPECT_EQ(s.gifExportFormat, "gif");
    EXPECT_TRUE(s.saveAsCode && s.gifLooped && s.gifCorrectPixelScaling && s.gifNoBlur &&
                s.autoDetectEnabled && s.autoSaveEnabled);
    EXPECT_FALSE(s.saveAsGif || s.saveAsPicture);
    EXPECT_TRUE(store.values.isEmpty()) << "reading writes nothing";
}

TEST(SpriteSheetTesterPreferences, StoredValuesAreDecoded) {
    struct Case {
        const char* key;
        QVariant stored;
        std::function<bool(const SpriteSheetTesterSettings&)> holds;
    };
    const std::vector<Case> cases = {
        {"theme_mode", QVariant(qint64(5)), [](auto& s) { return s.themeMode == ThemeMode::Dark; }},
        {"theme_mode", QVariant(qint64(-3)),
         [](auto& s) { return s.themeMode == ThemeMode::System; }},
        {"theme_mode", QVariant(qint64(1)),
         [](auto& s) { return s.themeMode == ThemeMode::Light; }},
        {"primary_color", QVariant(qint64(4288423856)),
         [](auto& s) { return s.primaryColor == 0xFF9C27B0u; }},
        // Only the low 32 bits make the colour.
        {"primary_color", QVariant(qint64(0x1FF4CAF50)),
         [](auto& s) { return s.primaryColor == 0xFF4CAF50u; }},
        {"grid_columns", QVariant(qint64(250)), [](auto& s) { return s.columns == 250; }},
        {"grid_rows", QVariant(qint64(0)), [](auto& s) { return s.rows == 0; }},
        {"export_language", QVariant(QStringLiteral("Klingon")),
         [](auto& s) { return s.exportLanguage == "Klingon"; }},
        {"auto_save_enabled", QVariant(false), [](auto& s) { return !s.autoSaveEnabled; }},
        {"save_as_gif", QVariant(true), [](auto& s) { return s.saveAsGif; }},
    };
    for (const auto& c : cases) {
        MemoryPreferenceStore store;
        store.values.insert(QString::fromLatin1(c.key), c.stored);
        EXPECT_TRUE(c.holds(loadSpriteSheetTesterSettings(store)))
            << c.key << " " << c.stored.toString().toStdString();
    }
}

TEST(SpriteSheetTesterPreferences, WrongTypedValuesCountAsAbsentAndAreLogged) {
    MemoryPreferenceStore store;
    store.values.insert("grid_columns", QStringLiteral("seven"));
    // A qint64 0 is not taken as a bool, so gif_looped keeps its default of true.
    store.values.insert("gif_looped", QVariant(qint64(0)));
    store.values.insert("export_language", QVariant(true));
    // The text "2" is not read as a theme mode, so the default of System is expected; no log line
    // is checked for this key.
    store.values.insert("theme_mode", QStringLiteral("2"));
    LogCapture log;
    const SpriteSheetTesterSettings s = loadSpriteSheetTesterSettings(store);
    EXPECT_EQ(s.columns, 3);
    EXPECT_TRUE(s.gifLooped);
    EXPECT_EQ(s.exportLanguage, "Dart");
    EXPECT_EQ(s.themeMode, ThemeMode::System);
    EXPECT_TRUE(log.contains("grid_columns"));
    EXPECT_TRUE(log.contains("gif_looped"));
    EXPECT_TRUE(log.contains("export_language"));
}

TEST(SpriteSheetTesterPreferences, SaveWritesAllSeventeenAndReadsBackUnchanged) {
    MemoryPreferenceStore store;
    SpriteSheetTesterSettings s;
    s.saveAsGif = true;
    s.columns = 7;
    s.rows = 2;
    s.themeMode = ThemeMode::Dark;
    s.primaryColor = 0xFFFF9800u;
    s.exportLanguage = "Lua";
    s.gifExportFormat = "spritesheet";
    s.gifNoBlur = false;
    s.autoSaveEnabled = false;
    s.gifTransparentBackground = true;
    s.gifScalePercent = 300;
    s.useFrameTimings = true;
    ASSERT_TRUE(saveSpriteSheetTesterSettings(store, s));
    // 17 values are written; the colour 0xFFFF9800 is stored as the non-negative qint64
    // 4294940672, not sign-extended.
    EXPECT_EQ(store.values.size(), 17);
    EXPECT_EQ(store.values.value("primary_color"), QVariant(qint64(4294940672)));
    EXPECT_EQ(store.values.value("theme_mode"), QVariant(qint64(2)));
    EXPECT_EQ(loadSpriteSheetTesterSettings(store), s);
    // One save flushes the store exactly once.
    EXPECT_EQ(store.syncCount, 1);
}

TEST(SpriteSheetTesterPreferences, FailedFlushIsReported) {
    MemoryPreferenceStore store;
    store.failWrites = true;
    const Status st = saveSpriteSheetTesterSettings(store, SpriteSheetTesterSettings{});
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error(), "disk full");
}

TEST(SpriteSheetTesterPreferences, SharedKeysLeaveTheSpriteSheetTesterOnlyKeysAlone) {
    MemoryPreferenceStore store;
    store.values.insert("export_language", QStringLiteral("Lua"));
    store.values.insert("grid_columns", QVariant(qint64(9)));
    SpriteSheetTesterSettings s;
    s.columns = 6;
    // loadSharedSettings reads export_language but not grid_columns, so columns keeps the 6 set
    // above.
    loadSharedSettings(store, s);
    EXPECT_EQ(s.exportLanguage, "Lua");
    EXPECT_EQ(s.columns, 6);

    MemoryPreferenceStore out;
    ASSERT_TRUE(saveSharedSettings(out, s));
    // saveSharedSettings writes 11 keys and leaves out grid_columns and use_frame_timings.
    EXPECT_EQ(out.values.size(), 11);
    EXPECT_FALSE(out.values.contains("grid_columns"));
    EXPECT_FALSE(out.values.contains("use_frame_timings"));
}

TEST(SpriteSheetTesterPreferences, ShellReadsTheTwoThemeKeys) {
    MemoryPreferenceStore store;
    // With nothing stored, the theme is System with 0xFF2196F3; 4283215696 is 0xFF4CAF50 in
    // decimal.
    EXPECT_EQ(loadThemeSettings(store), (ThemeSettings{ThemeMode::System, 0xFF2196F3u}));
    store.values.insert("theme_mode", QVariant(qint64(2)));
    store.values.insert("primary_color", QVariant(qint64(4283215696)));
    EXPECT_EQ(loadThemeSettings(store), (ThemeSettings{ThemeMode::Dark, 0xFF4CAF50u}));
}

} // namespace
} // namespace tavrel
