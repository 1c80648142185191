// Two windows of the program on one home folder share one preference file: what either saves
// stays, whichever writes last.

#include "platform/preset_store.h"
#include "platform/qt_preference_store.h"
#include "platform/recent_file_store.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace tavrel {
namespace {

// Uses the current time, so presets made in quick succession may share a millisecond; the last
// test checks that their ids still differ.
SpriteSheetPreset preset(const char* name) {
    return *makePreset(QString::fromLatin1(name), GridParams{}, currentTime());
}

// Loads the presets afresh from the store, so it shows what the file holds now rather than a
// window's loaded list.
QStringList presetNames(PreferenceStore& store) {
    QStringList names;
    for (const SpriteSheetPreset& p : loadPresets(store).presets()) {
        names << p.name;
    }
    return names;
}

TEST(SharedPreferenceFile, ListsKeepWhatEachWindowAdded) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    QtPreferenceStore a(path);
    QtPreferenceStore b(path);
    // Both windows load before either one writes, so each starts from a view that soon goes stale.
    PresetList presetsA = loadPresets(a);
    PresetList presetsB = loadPresets(b);
    RecentFileList recentA = loadRecentFiles(a);
    RecentFileList recentB = loadRecentFiles(b);

    ASSERT_TRUE(updateRecentFiles(b, recentB, [](RecentFileList& l) { l.add("/b.png"); }));
    ASSERT_TRUE(updateRecentFiles(a, recentA, [](RecentFileList& l) { l.add("/a.png"); }));
    // A's list now also holds B's path, which B wrote after A loaded, so an update merges with the
    // stored list; A's own add comes first.
    EXPECT_EQ(recentA.paths(), QStringList({"/a.png", "/b.png"}));

    ASSERT_TRUE(updatePresets(b, presetsB, [](PresetList& l) { l.append(preset("from B")); }));
    ASSERT_TRUE(updatePresets(a, presetsA, [](PresetList& l) { l.append(preset("from A")); }));
    EXPECT_EQ(presetsA.presets().size(), 2u);
    // B lists A's preset the next time it lists them, and deleting its own keeps A's.
    EXPECT_EQ(presetNames(b), QStringList({"from B", "from A"}));
    // B's own preset is its first one, since it was added before B saw A's.
    const QString idB = presetsB.presets().front().id;
    ASSERT_TRUE(updatePresets(b, presetsB, [&](PresetList& l) { l.removeById(idB); }));
    EXPECT_EQ(presetNames(a), QStringList({"from A"}));
    EXPECT_EQ(loadRecentFiles(QtPreferenceStore(path)).paths(), QStringList({"/a.png", "/b.png"}));
}

TEST(SharedPreferenceFile, TwoProgramsWritingAtOnceLoseNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    constexpr int kEach = 40;
    QProcess first;
    QProcess second;
    // Both writers run at the same time on the same file; each gets the path, its name and a
    // count.
    first.start(QStringLiteral(TAVREL_PREFERENCE_WRITER_PATH),
                {path, QStringLiteral("one"), QString::number(kEach)});
    second.start(QStringLiteral(TAVREL_PREFERENCE_WRITER_PATH),
                 {path, QStringLiteral("two"), QString::number(kEach)});
    for (QProcess* p : {&first, &second}) {
        // Each writer gets up to 120000 ms to finish.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    QtPreferenceStore store(path);
    const QStringList names = presetNames(store);
    // The checks expect presets named "writer-i" for every i below kEach from both writers,
    // written_by_<writer> equal to kEach, and /<writer>.png among the recent files.
    EXPECT_EQ(names.size(), 2 * kEach);
    const QSet<QString> unique(names.begin(), names.end());
    for (const char* writer : {"one", "two"}) {
        for (int i = 0; i < kEach; ++i) {
            EXPECT_TRUE(unique.contains(QStringLiteral("%1-%2").arg(writer).arg(i)))
                << writer << "-" << i;
        }
        EXPECT_EQ(store.getInt(QStringLiteral("written_by_") + writer), kEach);
        EXPECT_TRUE(loadRecentFiles(store).contains(QStringLiteral("/%1.png").arg(writer)));
    }
    // Every preset keeps an id of its own, also those made in the same millisecond.
    QSet<QString> ids;
    for (const SpriteSheetPreset& p : loadPresets(store).presets()) {
        ids.insert(p.id);
    }
    EXPECT_EQ(ids.size(), 2 * kEach);
}

} // namespace
} // namespace tavrel
