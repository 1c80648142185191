/*
 * Checks RecentFileList, an ordered list of paths kept newest first and capped at kMaxEntries. add
 * moves a repeated path to the front. fromStoredPaths takes stored order as given and removes
 * blanks, repeats and overflow.
 */
#include "model/recent_file_list.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// Builds "/sheets/N.png" for every N from from to to, both ends included.
QStringList numbered(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) {
        out << QStringLiteral("/sheets/%1.png").arg(i);
    }
    return out;
}

TEST(RecentFileList, NewestFirstAndAReopenedFileMovesToTheTop) {
    RecentFileList list;
    EXPECT_TRUE(list.add("/a.png"));
    EXPECT_TRUE(list.add("/b.png"));
    EXPECT_TRUE(list.add("/c.png"));
    EXPECT_EQ(list.paths(), QStringList({"/c.png", "/b.png", "/a.png"}));
    // add returns true when the order changes, including when a path moves up. It returns false
    // for a path already at the front and for an empty path, and neither changes the list.
    EXPECT_TRUE(list.add("/a.png"));
    EXPECT_EQ(list.paths(), QStringList({"/a.png", "/c.png", "/b.png"}));
    EXPECT_FALSE(list.add("/a.png")) << "already first";
    EXPECT_FALSE(list.add(QString()));
    EXPECT_EQ(list.paths().size(), 3);
}

// After 12 adds the newest, 12, is first and 3 is last, so the two oldest, 1 and 2, fell off.
TEST(RecentFileList, KeepsTheTenNewest) {
    RecentFileList list;
    for (const QString& path : numbered(1, 12)) {
        list.add(path);
    }
    ASSERT_EQ(list.paths().size(), RecentFileList::kMaxEntries);
    EXPECT_EQ(list.paths().front(), "/sheets/12.png");
    EXPECT_EQ(list.paths().back(), "/sheets/3.png");
    EXPECT_FALSE(list.contains("/sheets/2.png"));
}

TEST(RecentFileList, RemoveDropsOnlyThatPath) {
    RecentFileList list = RecentFileList::fromStoredPaths({"/a.png", "/b.png", "/c.png"});
    EXPECT_TRUE(list.remove("/b.png"));
    EXPECT_FALSE(list.remove("/b.png"));
    EXPECT_EQ(list.paths(), QStringList({"/a.png", "/c.png"}));
}

TEST(RecentFileList, StoredPathsAreCleanedOnRead) {
    // A hand-edited or older store: blanks, repeats and too many entries.
    QStringList stored = {"/a.png", "", "/b.png", "/a.png"};
    stored << numbered(1, 12);
    // The first occurrence wins: the later "/a.png" and the blank are dropped, giving a, b, then 1
    // to 8 to reach ten. Stored order is kept, not reversed.
    const RecentFileList list = RecentFileList::fromStoredPaths(stored);
    ASSERT_EQ(list.paths().size(), RecentFileList::kMaxEntries);
    EXPECT_EQ(list.paths().mid(0, 3), QStringList({"/a.png", "/b.png", "/sheets/1.png"}));
    EXPECT_EQ(list.paths().back(), "/sheets/8.png");
}

} // namespace
} // namespace tavrel
