#include "platform/fakes/log_capture.h"
#include "platform/fakes/memory_preference_store.h"
#include "platform/qt_preference_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tavrel {
namespace {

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

TEST(PreferenceStore, CorruptFileStartsEmptyWithoutCrashing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ this is not json");
    f.close();
    LogCapture log;
    QtPreferenceStore store(path);
    EXPECT_FALSE(store.getInt(QStringLiteral("theme_mode")).has_value());
}

} // namespace
} // namespace tavrel
