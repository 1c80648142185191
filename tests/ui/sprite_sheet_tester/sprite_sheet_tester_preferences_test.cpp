/*
 * Checks how the sprite sheet tester reads and writes its settings and presets through the
 * preference store. Settings tests look at the typed values the state exposes and at the keys it
 * writes back. Preset tests save, apply and delete presets, then compare the state's list with the
 * JSON strings stored under saved_presets. Unreadable stored presets keep their place in the
 * stored list, and a delete message carries an Undo action that restores the preset where it was.
 * The last test runs two states on one real preference file to show that each save merges what the
 * other wrote.
 */
#include "ui/sprite_sheet_tester/sprite_sheet_tester_fixture.h"

#include "base/time_format.h"
#include "model/preset_list.h"
#include "platform/fakes/log_capture.h"
#include "platform/preset_store.h"
#include "platform/qt_preference_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

namespace tavrel::testing {
namespace {

using PrefsTest = SpriteSheetTesterTest;

// A stored value of the wrong type gives the default. For example, the text 7 for columns still
// gives 3, and true for rows still gives 4.
TEST_F(PrefsTest, StoredSettingsAreReadAtStartAndBadValuesGiveTheDefaults) {
    using S = SpriteSheetTesterScreenState;
    const struct Case {
        const char* key;
        QVariant stored; // invalid: absent
        // Checks the one getter tied to the key against the value expected from the stored entry.
        std::function<bool(const S&)> holds;
    } cases[] = {
        {"grid_columns", {}, [](const S& s) { return s.columns() == 3; }},
        {"grid_columns", qint64(7), [](const S& s) { return s.columns() == 7; }},
        {"grid_columns", QStringLiteral("7"), [](const S& s) { return s.columns() == 3; }},
        {"grid_rows", {}, [](const S& s) { return s.rows() == 4; }},
        {"grid_rows", true, [](const S& s) { return s.rows() == 4; }},
        {"save_as_code", {}, [](const S& s) { return s.saveAsCode(); }},
        {"save_as_code", false, [](const S& s) { return !s.saveAsCode(); }},
        {"save_as_code", QStringLiteral("no"), [](const S& s) { return s.saveAsCode(); }},
        {"save_as_gif", {}, [](const S& s) { return !s.saveAsGif(); }},
        {"save_as_picture", qint64(1), [](const S& s) { return !s.saveAsPicture(); }},
        {"theme_mode", {}, [](const S& s) { return s.themeMode() == ThemeMode::System; }},
        {"theme_mode", qint64(5), [](const S& s) { return s.themeMode() == ThemeMode::Dark; }},
        {"theme_mode", qint64(-3), [](const S& s) { return s.themeMode() == ThemeMode::System; }},
        {"theme_mode", QStringLiteral("dark"),
         [](const S& s) { return s.themeMode() == ThemeMode::System; }},
        {"primary_color", {}, [](const S& s) { return s.primaryColor().rgba() == 0xFF2196F3u; }},
        {"primary_color", qint64(4288423856),
         [](const S& s) { return s.primaryColor().rgba() == 0xFF9C27B0u; }},
        {"primary_color", QStringLiteral("red"),
         [](const S& s) { return s.primaryColor().rgba() == 0xFF2196F3u; }},
        {"export_language", QStringLiteral("Lua"),
         [](const S& s) { return s.exportLanguage() == "Lua"; }},
        {"export_language", qint64(2), [](const S& s) { return s.exportLanguage() == "Dart"; }},
        {"gif_export_format", {}, [](const S& s) { return s.gifExportFormat() == "gif"; }},
        {"gif_looped", false, [](const S& s) { return !s.gifLooped(); }},
        {"gif_no_blur", {}, [](const S& s) { return s.gifNoBlur(); }},
        {"auto_detect_grid", false, [](const S& s) { return !s.autoDetectEnabled(); }},
        {"auto_save_enabled", {}, [](const S& s) { return s.autoSaveEnabled(); }},
        {"auto_save_enabled", false, [](const S& s) { return !s.autoSaveEnabled(); }},
    };
    // Each case builds the state directly, not through start, so auto_detect_grid is not forced
    // off and only the case's own key is in the store.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        // A fresh set of fakes for each case keeps one case's stored key from reaching the next.
        FakeServices local;
        if (c.stored.isValid()) {
            local.preferences.values.insert(QString::fromLatin1(c.key), c.stored);
        }
        LogCapture log;
        // Settings are read in the constructor, so the check can run straight away with no event
        // processing.
        SpriteSheetTesterScreenState s(local.services());
        EXPECT_TRUE(c.holds(s));
    }
}

TEST_F(PrefsTest, AColumnChangeStoresEverySettingAsTheSpriteSheetTesterHoldsThem) {
    fakes.preferences.values.insert("primary_color", qint64(4283215696)); // green
    fakes.preferences.values.insert("theme_mode", qint64(2));
    start(QSize(200, 100));
    // Clearing the store after start means every key counted below was written by the column
    // change alone.
    fakes.preferences.values.clear();
    state->changeColumns(5);
    const auto& v = fakes.preferences.values;
    // A single column change writes all 17 settings, including the untouched theme and colour,
    // with the values the state holds.
    EXPECT_EQ(v.size(), 17);
    EXPECT_EQ(v.value("use_frame_timings").toBool(), false);
    EXPECT_EQ(v.value("gif_transparent_background").toBool(), false);
    EXPECT_EQ(v.value("gif_scale_percent").toLongLong(), 100);
    EXPECT_EQ(v.value("grid_columns").toLongLong(), 5);
    EXPECT_EQ(v.value("grid_rows").toLongLong(), 4);
    EXPECT_EQ(v.value("primary_color").toLongLong(), 4283215696);
    EXPECT_EQ(v.value("theme_mode").toLongLong(), 2);
    // False here comes from the fixture, which stores detection as off when the test has not set
    // it.
    EXPECT_EQ(v.value("auto_detect_grid").toBool(), false);
    EXPECT_EQ(state->frameWidth(), 40.0); // floor(200 / 5)
}

TEST_F(PrefsTest, ReReadingTheSettingsNeverMovesTheGridOnScreen) {
    // Every way the counts change without the count controls: each is stored at once, so
    // closing the settings page (which re-reads the store) keeps the grid.
    fakes.preferences.values.insert("auto_detect_grid", true);
    // With detection on, the 100 x 50 sheet is found to be 6 x 3 instead of the start-up 3 x 4.
    start(QSize(100, 50)); // detection: 6 x 3
    ASSERT_EQ(state->columns(), 6);
    const auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        const GridParams before = state->grid();
        const auto frames = state->frames()->size();
        // Re-reading the store must give back the grid on screen, which only holds if each path
        // stored its counts at once.
        state->loadPreferences();
        EXPECT_EQ(state->grid(), before);
        EXPECT_EQ(state->frames()->size(), frames);
    };
    check("detection");
    // Detection was a single step, so undoing it returns to the start-up 3 columns.
    state->undo();
    ASSERT_EQ(state->columns(), 3);
    check("undo");
    state->redo();
    check("redo");
    SpriteSheetPreset preset;
    preset.id = "1";
    preset.name = "p";
    preset.columns = 2;
    preset.rows = 9;
    state->loadPreset(preset);
    check("preset");
    state->resetToDefaults();
    check("reset");
}

TEST_F(PrefsTest, ASheetSmallerThanTheCountsLowersAndStoresThem) {
    fakes.preferences.values.insert("grid_columns", qint64(8));
    // The stored 8 columns exceed the 5-pixel width, so the count is lowered to 5, which keeps
    // each cell at least one pixel wide.
    start(QSize(5, 50));
    EXPECT_EQ(state->columns(), 5);
    // The lowered count is written back at once, so a later re-read of the store can't restore 8.
    EXPECT_EQ(fakes.preferences.values.value("grid_columns").toLongLong(), 5);
}

// --- presets ---

QString presetText(const QString& id, const QString& name, const char* lastUsed = "null") {
    // Builds stored preset JSON with the given id and name. lastUsed is spliced in raw, so the
    // default gives a JSON null, and the integer frameWidth 32 reads back as 32.0.
    return QStringLiteral("{\"id\":\"%1\",\"name\":\"%2\",\"frameWidth\":32,\"frameHeight\":"
                          "16.0,\"sheetOffsetX\":1.0,\"sheetOffsetY\":2.0,\"horizontalSpacing\":"
                          "3.0,\"verticalSpacing\":4.0,\"columns\":5,\"rows\":6,\"createdAt\":"
                          "\"2026-01-02T03:04:05.000\",\"lastUsed\":%3}")
        .arg(id, name, QString::fromLatin1(lastUsed));
}

QStringList storedPresets(const FakeServices& f) {
    // Returns the raw JSON strings under saved_presets, in stored order, or an empty list when the
    // key is absent.
    return f.preferences.values.value("saved_presets").toStringList();
}

using PresetsTest = SpriteSheetTesterTest;

TEST_F(PresetsTest, SaveApplyAndDeleteGoThroughTheStore) {
    start(QSize(200, 100));
    state->changeSliderField(SliderField::FrameWidth, 20.5);
    // The name is trimmed before use, and a name of only spaces saves nothing.
    state->saveAsPreset(QStringLiteral("   "));
    EXPECT_TRUE(state->presets().empty()) << "a blank name saves nothing";

    state->saveAsPreset(QStringLiteral("  Walk  "));
    ASSERT_EQ(state->presets().size(), 1u);
    const SpriteSheetPreset saved = state->presets()[0];
    EXPECT_EQ(saved.name, "Walk");
    EXPECT_EQ(saved.frameWidth, 20.5);
    // The new preset's id is made from the fake clock's current time in milliseconds.
    EXPECT_EQ(saved.id, millisecondsId(fakes.clock.current));
    EXPECT_EQ(storedPresets(fakes), QStringList{saved.toJson()});
    EXPECT_EQ(fakes.messages.last(), "Preset saved successfully");

    state->changeColumns(7);
    fakes.clock.advance(std::chrono::minutes(3));
    // The preset keeps the 3 columns it was saved with. Applying it writes that count to the store
    // and sets lastUsed to the advanced clock.
    state->loadPreset(saved);
    EXPECT_EQ(state->grid(), saved.grid());
    EXPECT_EQ(fakes.preferences.values.value("grid_columns").toLongLong(), 3);
    ASSERT_EQ(state->presets().size(), 1u);
    EXPECT_EQ(state->presets()[0].lastUsed, fakes.clock.current);
    EXPECT_EQ(storedPresets(fakes), QStringList{state->presets()[0].toJson()});
    // Undo goes back across the whole preset in one step, to the 7 columns set before it.
    state->undo();
    EXPECT_EQ(state->columns(), 7) << "applying a preset is one undo step";

    state->deletePreset(saved.id);
    EXPECT_TRUE(state->presets().empty());
    EXPECT_TRUE(storedPresets(fakes).isEmpty());
    EXPECT_EQ(fakes.messages.last(), "Preset deleted");
}

TEST_F(PresetsTest, AnUnreadableStoredPresetIsSkippedAndKept) {
    const QString first = presetText("1", "first");
    // This entry has no sizes, so it can't be read as a preset.
    const QString broken = QStringLiteral("{\"id\":\"2\",\"name\":\"no sizes\"}");
    const QString third = presetText("3", "third");
    fakes.preferences.values.insert("saved_presets", QStringList{first, broken, third});
    LogCapture log;
    start();
    ASSERT_EQ(state->presets().size(), 2u);
    EXPECT_EQ(state->presets()[0].name, "first");
    EXPECT_EQ(state->presets()[0].frameWidth, 32.0);
    EXPECT_EQ(state->presets()[1].name, "third");
    // The skipped entry is counted and logged, not reported as an error.
    EXPECT_EQ(state->unreadablePresetCount(), 1);
    EXPECT_FALSE(log.lines().isEmpty());

    state->saveAsPreset(QStringLiteral("new"));
    const QStringList stored = storedPresets(fakes);
    // The save keeps the broken text, so four strings are written: the three read at start and the
    // new preset.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[1], broken) << "what the user saved is never dropped";
    state->deletePreset(QStringLiteral("1"));
    EXPECT_EQ(storedPresets(fakes).size(), 3);
    // Deleting the first preset moves the broken text to the front but leaves it unchanged.
    EXPECT_EQ(storedPresets(fakes)[0], broken);
}

TEST_F(PresetsTest, UndoInTheDeleteMessagePutsThePresetBackInItsPlace) {
    const QString broken = QStringLiteral("{\"id\":\"2\",\"name\":\"no sizes\"}");
    fakes.preferences.values.insert(
        "saved_presets", QStringList{presetText("1", "first"), broken, presetText("3", "third")});
    start();
    // The stored entries by id, in order; the unreadable one is kept as it is.
    const auto storedIds = [&] {
        QStringList ids;
        for (const QString& text : storedPresets(fakes)) {
            // Ids are read from the raw JSON, so the unreadable entry, which still has an id,
            // shows up too.
            ids << QJsonDocument::fromJson(text.toUtf8()).object().value("id").toString();
        }
        return ids;
    };

    state->deletePreset(QStringLiteral("1"));
    EXPECT_EQ(storedIds(), QStringList({"2", "3"}));
    const Message deleted = fakes.messages.messages.back();
    EXPECT_EQ(deleted.text, "Preset deleted");
    EXPECT_EQ(deleted.actionLabel, "Undo");
    EXPECT_GT(deleted.durationMs, 4000) << "time to reach the button";

    ASSERT_TRUE(deleted.action);
    // Undo puts the preset back at index 0, ahead of the unreadable entry, and it is readable
    // again with its sizes.
    deleted.action();
    EXPECT_EQ(storedIds(), QStringList({"1", "2", "3"})) << "back in first place";
    EXPECT_EQ(storedPresets(fakes)[1], broken);
    ASSERT_EQ(state->presets().size(), 2u);
    EXPECT_EQ(state->presets()[0].name, "first");
    EXPECT_EQ(state->presets()[0].frameWidth, 32.0);
    // The second call finds the preset already listed and adds nothing.
    deleted.action();
    EXPECT_EQ(storedIds(), QStringList({"1", "2", "3"})) << "a second Undo lists nothing twice";

    // The message may outlive the window's state: Undo then does nothing.
    state->deletePreset(QStringLiteral("3"));
    const Message late = fakes.messages.messages.back();
    // Destroying the state before running the action checks that a message outliving the window
    // changes nothing in the store.
    state.reset();
    late.action();
    EXPECT_EQ(storedIds(), QStringList({"1", "2"}));
}

TEST_F(PresetsTest, AFailedWriteIsReportedAndKeepsThePresetInTheList) {
    start();
    // Writes through the fake store now fail, and its error text, disk full, is shown in the
    // message.
    fakes.preferences.failWrites = true;
    state->saveAsPreset(QStringLiteral("kept"));
    // The preset stays in the in-memory list although storing it failed.
    EXPECT_EQ(state->presets().size(), 1u);
    EXPECT_EQ(fakes.messages.last(), "Failed to save presets: disk full");
    EXPECT_FALSE(fakes.messages.texts().contains("Preset saved successfully"));
}

// Two windows on one home folder: a preset saved in either one stays, whichever writes last,
// and each window lists the other's the next time it lists them.
TEST(TwoWindowsTest, PresetsSavedInEitherWindowAreKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    FakeServices fakesA;
    FakeServices fakesB;
    QtPreferenceStore storeA(path);
    QtPreferenceStore storeB(path);
    std::vector<std::unique_ptr<SpriteSheetTesterScreenState>> windows;
    // Each window gets its own fakes, an empty manifest so no sheet is loaded, and a real store on
    // the shared file.
    for (auto [fakes, store] : {std::pair{&fakesA, &storeA}, {&fakesB, &storeB}}) {
        fakes->assets.files.insert(QStringLiteral("AssetManifest.json"), manifest({}));
        Services services = fakes->services();
        services.preferences = store;
        windows.push_back(std::make_unique<SpriteSheetTesterScreenState>(services));
    }
    SpriteSheetTesterScreenState& a = *windows[0];
    SpriteSheetTesterScreenState& b = *windows[1];

    b.saveAsPreset(QStringLiteral("from B"));
    // A's save merges the stored list first, so B's earlier preset is kept and A lists both.
    a.saveAsPreset(QStringLiteral("from A"));
    EXPECT_EQ(a.presets().size(), 2u);
    b.loadPresets();
    ASSERT_EQ(b.presets().size(), 2u);
    EXPECT_EQ(b.presets()[0].name, "from B");
    EXPECT_EQ(b.presets()[1].name, "from A");
    // Both fake clocks read the same time, so the ids must differ even though they come from one
    // millisecond.
    EXPECT_NE(b.presets()[0].id, b.presets()[1].id) << "made in the same millisecond";

    a.deletePreset(b.presets()[0].id);
    // B still holds the preset A deleted, and its save must not bring it back. It only adds its
    // own new preset to what is stored.
    b.saveAsPreset(QStringLiteral("again from B"));
    // A fresh store reads the file as written, so the check does not depend on either window's
    // memory.
    QtPreferenceStore after(path);
    QStringList names;
    for (const SpriteSheetPreset& p : loadPresets(after).presets()) {
        names << p.name;
    }
    EXPECT_EQ(names, QStringList({"from A", "again from B"}));
}

} // namespace
} // namespace tavrel::testing
