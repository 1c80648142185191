/*
 * Tests StagedFiles, which writes files aside under staging names and puts them in place only on
 * commit. Before a commit, the targets keep their old contents, and without one the staged files
 * and made folders disappear. A rename that fails during commit puts back the files already
 * replaced, and a target taken by a folder is found before anything changes. everythingIn lists
 * what remains in the temporary folder.
 */
#include "base/staged_files.h"

#include "base/file_writer.h"

#include "support/folder_listing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tavrel {
namespace {

using testing::everythingIn;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StagedFilesTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(StagedFilesTest, CommitPutsEveryFileInPlaceAndLeavesNothingElse) {
    ASSERT_TRUE(writeFileAtomically(path("a.png"), "old a"));
    StagedFiles files;
    ASSERT_TRUE(files.stage(path("a.png"), "new a"));
    ASSERT_TRUE(files.stage(path("new/b.json"), "new b"));
    EXPECT_EQ(contents(path("a.png")), "old a") << "nothing is replaced before the commit";
    ASSERT_TRUE(files.commit());
    EXPECT_EQ(contents(path("a.png")), "new a");
    EXPECT_EQ(contents(path("new/b.json")), "new b");
    // The folder new appears because the commit created the folder that b.json needed.
    EXPECT_EQ(everythingIn(m_dir.path()), QStringList({"a.png", "new", "new/b.json"}));
}

TEST_F(StagedFilesTest, WithoutACommitNothingIsLeftNorTheFoldersMade) {
    ASSERT_TRUE(writeFileAtomically(path("a.png"), "old a"));
    {
        StagedFiles files;
        ASSERT_TRUE(files.makeFolder(path("made/frames")));
        ASSERT_TRUE(files.stage(path("made/frames/x_0.png"), "new"));
        ASSERT_TRUE(files.stage(path("a.png"), "new a"));
    }
    EXPECT_EQ(everythingIn(m_dir.path()), QStringList({"a.png"}));
    EXPECT_EQ(contents(path("a.png")), "old a");
}

TEST_F(StagedFilesTest, AFileThatCannotGoInPlacePutsBackTheOnesReplacedBefore) {
    ASSERT_TRUE(writeFileAtomically(path("a.png"), "old a"));
    ASSERT_TRUE(writeFileAtomically(path("c.png"), "old c"));
    StagedFiles files;
    ASSERT_TRUE(files.stage(path("a.png"), "new a"));
    ASSERT_TRUE(files.stage(path("b.png"), "new b"));
    ASSERT_TRUE(files.stage(path("c.png"), "new c"));
    // Taken away behind its back: its rename fails after the first two went in place.
    ASSERT_TRUE(QFile::remove(StagedFiles::stagingName(path("c.png"))));
    const Status committed = files.commit();
    ASSERT_FALSE(committed);
    EXPECT_TRUE(committed.error().contains(path("c.png"))) << committed.error().toStdString();
    EXPECT_EQ(contents(path("a.png")), "old a");
    EXPECT_EQ(contents(path("c.png")), "old c");
    // b.png, which did not exist before, is removed again, and no staging or backup file remains.
    EXPECT_EQ(everythingIn(m_dir.path()), QStringList({"a.png", "c.png"}));
}

TEST_F(StagedFilesTest, ATargetTakenByAFolderIsFoundBeforeAnythingIsReplaced) {
    ASSERT_TRUE(writeFileAtomically(path("a.png"), "old a"));
    ASSERT_TRUE(QDir().mkdir(path("a.json")));
    StagedFiles files;
    ASSERT_TRUE(files.stage(path("a.png"), "new a"));
    ASSERT_TRUE(files.stage(path("a.json"), "new json"));
    // The folder at a.json causes the failure, yet a.png, staged earlier, still holds its old
    // contents, so the check comes before any replacement.
    EXPECT_FALSE(files.commit());
    EXPECT_EQ(contents(path("a.png")), "old a");
}

} // namespace
} // namespace tavrel
