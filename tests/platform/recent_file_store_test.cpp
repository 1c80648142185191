/*
 * Tests for the recent file list kept under "recent_files": an absent key gives an empty list, a
 * single text counts as one path, the list survives a reload of a file-backed QtPreferenceStore
 * beside other keys, and a failed write reports the fake store's error.
 */
#include "platform/fakes/memory_preference_store.h"
#include "platform/qt_preference_store.h"
#include "platform/recent_file_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(RecentFileStore, AbsentKeyGivesAnEmptyListAndASingleTextCountsAsOnePath) {
    MemoryPreferenceStore store;
    EXPECT_TRUE(loadRecentFiles(store).paths().isEmpty());
    store.values.insert("recent_files", QStringLiteral("/a.png"));
    EXPECT_EQ(loadRecentFiles(store).paths(), QStringList({"/a.png"}));
}

TEST(RecentFileStore, SurvivesARestartOfTheNativeStoreBesideTheOtherKeys) {
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.ini");
    {
        QtPreferenceStore store(file);
        store.setInt("grid_columns", 6);
        RecentFileList list;
        ASSERT_TRUE(updateRecentFiles(store, list, [](RecentFileList& l) {
            // The later add comes first: run.png, then walk.png, as the check after the reload
            // expects.
            l.add("/s/walk.png");
            l.add("/s/run.png");
        }));
    }
    QtPreferenceStore again(file);
    EXPECT_EQ(loadRecentFiles(again).paths(), QStringList({"/s/run.png", "/s/walk.png"}));
    EXPECT_EQ(again.getInt("grid_columns"), 6);
}

TEST(RecentFileStore, AFailedWriteIsReported) {
    MemoryPreferenceStore store;
    store.failWrites = true;
    RecentFileList list;
    const Status saved = updateRecentFiles(store, list, [](RecentFileList& l) { l.add("/a.png"); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error(), "disk full");
}

} // namespace
} // namespace tavrel
