/*
 * Tests for the preference stores: the typed getters of MemoryPreferenceStore, and
 * QtPreferenceStore, which keeps preferences in a JSON file at the given path. They check that
 * types survive a reload, that a damaged or oversized file is loaded as far as it can be, left
 * untouched until the next sync and then kept aside under a ".broken" name, that preset entries
 * which are not texts survive a save, that two instances on one file keep each other's changes,
 * and that a failed write gives its reason.
 */
#include "platform/fakes/log_capture.h"
#include "platform/fakes/memory_preference_store.h"
#include "platform/preference_file.h"
#include "platform/preset_store.h"
#include "platform/qt_preference_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tavrel {
namespace {

// Each wrong type reads as absent and logs one line naming the key in quotes: 2.5 is not taken as
// an int, a qint64 not as a string, and a comma-separated text not as a list.
TEST(PreferenceStore, WrongTypesReadAsAbsentWithALogLine) {
    MemoryPreferenceStore store;
    store.values.insert(QStringLiteral("flag"), QStringLiteral("yes"));
    store.values.insert(QStringLiteral("count"), 2.5);
    store.values.insert(QStringLiteral("name"), qint64(3));
    store.values.insert(QStringLiteral("list"), QStringLiteral("a,b"));
    LogCapture log;
    EXPECT_FALSE(store.getBool(QStringLiteral("flag")).has_value());
    EXPECT_FALSE(store.getInt(QStringLiteral("count")).has_value());
    EXPECT_FALSE(store.getString(QStringLiteral("name")).has_value());
    EXPECT_FALSE(store.getStringList(QStringLiteral("list")).has_value());
    EXPECT_EQ(log.lines().size(), 4);
    EXPECT_TRUE(log.contains(QStringLiteral("\"flag\"")));

    EXPECT_FALSE(store.getBool(QStringLiteral("absent")).has_value());
    EXPECT_EQ(log.lines().size(), 4); // absence is not worth a line
}

TEST(PreferenceStore, FileStoreKeepsTypesAcrossInstances) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    {
        QtPreferenceStore store(path);
        store.setBool(QStringLiteral("auto_save_enabled"), false);
        // 0xFF9C27B0 is beyond the 32-bit signed range, so this checks that 64-bit integers come
        // back whole from the file.
        store.setInt(QStringLiteral("primary_color"), 0xFF9C27B0LL);
        store.setString(QStringLiteral("export_language"), QStringLiteral("Dart"));
        store.setStringList(QStringLiteral("saved_presets"),
                            {QStringLiteral("{\"a\":1}"), QStringLiteral("ünïcode")});
        ASSERT_TRUE(store.sync());
    }
    QtPreferenceStore again(path);
    EXPECT_EQ(again.getBool(QStringLiteral("auto_save_enabled")), false);
    EXPECT_EQ(again.getInt(QStringLiteral("primary_color")), 0xFF9C27B0LL);
    EXPECT_EQ(again.getString(QStringLiteral("export_language")), QStringLiteral("Dart"));
    EXPECT_EQ(again.getStringList(QStringLiteral("saved_presets")),
              QStringList({QStringLiteral("{\"a\":1}"), QStringLiteral("ünïcode")}));
}

// Gives empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT here only returns from this helper, not from the calling test.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each constant is a JSON string literal holding an escaped preset object, ready to be placed in a
// JSON array.
const QByteArray kPresetA = R"("{\"id\":\"1\",\"name\":\"A\"}")";
const QByteArray kPresetB = R"("{\"id\":\"2\",\"name\":\"B\"}")";

TEST(PreferenceStore, UnreadableFileIsKeptAsideAndWhatCanBeReadStillLoads) {
    const QByteArray presets = "\"saved_presets\": [" + kPresetA + ", " + kPresetB + "]";
    // 100000 opening brackets followed by 100000 closing ones; the case names below treat this
    // nesting as too deep to read.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    struct Case {
        const char* what;
        QByteArray text;
    };
    // Every case holds both presets and theme_mode 2 beside its damage, so each one checks that
    // what can be read still loads.
    const std::vector<Case> cases = {
        {"number out of range", "{\"grid_rows\": 1e400, " + presets + ", \"theme_mode\": 2}"},
        {"invalid UTF-8", "{\"export_language\": \"D\xff\", " + presets + ", \"theme_mode\": 2}"},
        {"trailing garbage", "{" + presets + ", \"theme_mode\": 2}\ngarbage"},
        {"a name given twice",
         "{\"saved_presets\": [" + kPresetA + "], " + presets + ", \"theme_mode\": 2}"},
        {"a name given twice, damaged",
         "{\"saved_presets\": [], " + presets + ", \"theme_mode\": 2, \"x\": 1e400}"},
        {"too deep", "{\"x\": " + deep + ", " + presets + ", \"theme_mode\": 2}"},
        {"too deep, unclosed", "{" + presets + ", \"theme_mode\": 2, \"x\": " + deep.left(100000)},
        {"bad preset entries", "{\"saved_presets\": [" + kPresetA + ", \"\xc3\", 1e999, " +
                                   deep.left(300) + deep.right(300) + ", " + kPresetB +
                                   "], \"theme_mode\": 2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.json"));
        put(path, c.text);
        LogCapture log;
        QtPreferenceStore store(path);
        // The log line about the damaged file names its path.
        EXPECT_TRUE(log.contains(path));
        EXPECT_EQ(store.getInt(QStringLiteral("theme_mode")), 2);
        const auto list = store.getStringList(QStringLiteral("saved_presets"));
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->size(), 2);
        EXPECT_EQ(contents(path), c.text); // reading alone changes nothing

        store.setInt(QStringLiteral("grid_rows"), 4);
        QString error;
        EXPECT_TRUE(store.sync(&error)) << error.toStdString();
        // The first sync after a damaged load keeps the original bytes under path plus ".broken"
        // and logs that name.
        EXPECT_EQ(contents(path + QStringLiteral(".broken")), c.text);
        EXPECT_TRUE(log.contains(path + QStringLiteral(".broken")));

        // The rewritten file must load cleanly with the same presets, the new grid_rows and the
        // old theme_mode.
        QtPreferenceStore again(path);
        EXPECT_EQ(again.getStringList(QStringLiteral("saved_presets")), list);
        EXPECT_EQ(again.getInt(QStringLiteral("grid_rows")), 4);
        EXPECT_EQ(again.getInt(QStringLiteral("theme_mode")), 2);
    }
}

TEST(PreferenceStore, OversizedFileIsNotReadButKeptAside) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    const QByteArray text =
        "{\"theme_mode\": 2, \"x\": \"" + QByteArray(kMaxPreferenceFileBytes, 'a') + "\"}";
    put(path, text);
    LogCapture log;
    QtPreferenceStore store(path);
    EXPECT_TRUE(log.contains(QStringLiteral("larger than 64 MiB")));
    EXPECT_FALSE(store.value(QStringLiteral("theme_mode")).isValid()); // the defaults are used
    store.setInt(QStringLiteral("grid_rows"), 4);
    ASSERT_TRUE(store.sync());
    // The oversized file is kept aside whole, with the same byte count.
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".broken")).size(), text.size());
    EXPECT_EQ(QtPreferenceStore(path).getInt(QStringLiteral("grid_rows")), 4);
}

TEST(PreferenceStore, EarlierKeptFilesAreNotOverwritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    // An earlier ".broken" file is never replaced; the next kept file goes to ".broken.2".
    put(path + QStringLiteral(".broken"), "first");
    put(path, "second");
    QtPreferenceStore store(path);
    store.setBool(QStringLiteral("gif_looped"), false);
    ASSERT_TRUE(store.sync());
    EXPECT_EQ(contents(path + QStringLiteral(".broken")), "first");
    EXPECT_EQ(contents(path + QStringLiteral(".broken.2")), "second");
}

TEST(PreferenceStore, PresetEntriesThatAreNotTextsSurviveInTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    SpriteSheetPreset good;
    good.name = QStringLiteral("good");
    Json list = Json::array();
    for (const char* id : {"A", "B", "C"}) {
        good.id = QString::fromLatin1(id);
        list.push_back(toStd(good.toJson()));
    }
    // A number and an object are placed among the three presets; the file is still valid JSON, so
    // no ".broken" file is expected.
    list.insert(list.begin() + 1, 12345);
    list.insert(list.begin() + 3, Json{{"id", "obj"}, {"b", 1}, {"a", 2}});
    put(path, QByteArray::fromStdString(Json{{"saved_presets", list}}.dump()));
    {
        QtPreferenceStore store(path);
        PresetList presets = loadPresets(store);
        ASSERT_EQ(presets.presets().size(), 3u);
        good.id = QStringLiteral("D");
        ASSERT_TRUE(updatePresets(store, presets, [&](PresetList& l) { l.append(good); }));
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".broken")));
    const QByteArray bytes = contents(path);
    const Json stored = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    list.push_back(toStd(good.toJson()));
    // The whole list is compared as dumped text: the non-text entries must stay at their places
    // and the new preset must come last.
    EXPECT_EQ(stored["saved_presets"].dump(), list.dump());
}

TEST(PreferenceStore, ChangesFromAnotherInstanceAreKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    // Both instances are opened before either one writes, so each starts with the same empty view.
    QtPreferenceStore first(path);
    QtPreferenceStore second(path);
    first.setInt(QStringLiteral("theme_mode"), 2);
    ASSERT_TRUE(first.sync());
    second.setString(QStringLiteral("export_language"), QStringLiteral("Lua"));
    // The second sync must keep the first instance's theme_mode, so a sync merges with what the
    // file holds rather than writing only its own view.
    ASSERT_TRUE(second.sync());
    QtPreferenceStore again(path);
    EXPECT_EQ(again.getInt(QStringLiteral("theme_mode")), 2);
    EXPECT_EQ(again.getString(QStringLiteral("export_language")), QStringLiteral("Lua"));

    ASSERT_TRUE(QFile::remove(path)); // deleted behind its back: what it holds is kept
    second.setBool(QStringLiteral("gif_looped"), false);
    ASSERT_TRUE(second.sync());
    // Once the file is deleted, the next sync from the second instance rewrites the theme_mode it
    // had picked up.
    EXPECT_EQ(QtPreferenceStore(path).getInt(QStringLiteral("theme_mode")), 2);
}

TEST(PreferenceStore, FailedWriteGivesTheReason) {
    QTemporaryDir dir;
    // A plain file named "file" stands where the folder for file/prefs.json must go, so sync must
    // fail with a "Cannot create folder" reason.
    put(dir.filePath(QStringLiteral("file")), "x");
    QtPreferenceStore store(dir.filePath(QStringLiteral("file/prefs.json")));
    store.setBool(QStringLiteral("gif_looped"), false);
    QString error;
    EXPECT_FALSE(store.sync(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create folder"))) << error.toStdString();
}

TEST(PreferenceStore, CorruptFileStartsEmptyWithoutCrashing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ this is not json");
    f.close();
    LogCapture log;
    QtPreferenceStore store(path);
    // Only absence is checked: the store must construct from unparseable text and report the key
    // as missing.
    EXPECT_FALSE(store.getInt(QStringLiteral("theme_mode")).has_value());
}

} // namespace
} // namespace tavrel
