/*
 * Checks writeFileAtomically in a temporary folder: a shorter second write replaces the whole
 * first one and leaves no other file, a failed write keeps the old file and gives a message, and a
 * read-only folder gives an error mentioning permission.
 */
#include "core/file_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace tavrel {
namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file never matches
    // non-empty expected contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FileWriter, ReplacesWholeFileAndCreatesFolders) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/out.txt"));
    ASSERT_TRUE(writeFileAtomically(path, "first version, longer"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(contents(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files),
              QStringList{QStringLiteral("out.txt")}); // no temporary file left behind
}

TEST(FileWriter, FailureKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(writeFileAtomically(blocker, "keep me"));
    const Status s = writeFileAtomically(blocker + QStringLiteral("/inside.txt"), "x");
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(s.error().isEmpty());
    EXPECT_EQ(contents(blocker), QByteArray("keep me"));
}

TEST(FileWriter, ReadOnlyFolderIsReportedAsPermission) {
    // Root ignores folder permissions, so the write would succeed and the check would prove
    // nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const Status s = writeFileAtomically(dir.filePath(QStringLiteral("x.png")), "x");
    // Write permission is given back before the assertions, so QTemporaryDir can still remove the
    // folder when an assertion ends the test.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("permission"))) << s.error().toStdString();
}

} // namespace
} // namespace tavrel
