/*
 * Tests writeFileAtomically on real temporary folders. It must create missing folders and replace
 * the whole file. On any failure it must keep the old contents, leave no temporary file and return
 * a Status with a readable reason. A full disk is imitated by forking a child under a file-size
 * limit and reading its result back through a pipe. Named pipes, devices and folders must be
 * refused as not regular files, and read-only targets must be reported as permission errors.
 */
#include "base/file_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrel {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FileWriter, ReplacesWholeFileAndCreatesFolders) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/out.txt"));
    ASSERT_TRUE(writeFileAtomically(path, "first version, longer"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(contents(path), QByteArray("second"));
    // The listing counts files only and must hold out.txt alone after the second replacement.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files),
              QStringList{QStringLiteral("out.txt")}); // no temporary file left behind
}

TEST(FileWriter, FailureKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(writeFileAtomically(blocker, "keep me"));
    // No folder can be created under a plain file, so the write fails before anything is written.
    const Status s = writeFileAtomically(blocker + QStringLiteral("/inside.txt"), "x");
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(s.error().isEmpty());
    EXPECT_EQ(contents(blocker), QByteArray("keep me"));
}

// What writeFileAtomically reported in a child process whose file-size limit was `limit` bytes,
// as on a full disk. The answer comes back through a pipe, which the limit does not cover.
Status writeUnderFileSizeLimit(const QString& path, const QByteArray& bytes, rlim_t limit) {
    int fds[2];
    if (pipe(fds) != 0) {
        return Status::failure(QStringLiteral("no pipe"));
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::signal(SIGXFSZ, SIG_DFL); // as the program starts: the limit would kill it
        const rlimit r{limit, limit};
        // Setting the soft and hard limits to the same value stops the child from raising the
        // limit again.
        setrlimit(RLIMIT_FSIZE, &r);
        const Status s = writeFileAtomically(path, bytes);
        const QByteArray answer = (s.ok() ? QByteArray("ok") : s.error().toUtf8());
        [[maybe_unused]] const ssize_t n = write(fds[1], answer.constData(), answer.size());
        // _exit skips atexit handlers and static destructors, so the forked copy of the test
        // process does not run the parent's cleanup.
        _exit(0);
    }
    // The parent closes its write end so that read sees end-of-file once the child exits;
    // otherwise the loop would block forever.
    close(fds[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child so no zombie remains; its exit status is ignored, and only the answer text
    // counts.
    waitpid(child, &status, 0);
    // Anything other than exactly "ok", including an empty answer from a child that died, becomes
    // a failure carrying that text.
    if (answer == "ok") {
        return {};
    }
    return Status::failure(QString::fromUtf8(answer));
}

TEST(FileWriter, FullDiskKeepsTheOldFileAndNamesTheCause) {
    struct Case {
        rlim_t limit;
        qsizetype size;
    };
    // Nothing fits; a small file that sits in a write buffer; a large one cut short.
    for (const Case c : {Case{0, 100}, Case{1024, 5000}, Case{1024, 200000}}) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", " << c.size << " bytes");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        ASSERT_TRUE(writeFileAtomically(path, "the good old file"));
        const Status s = writeUnderFileSizeLimit(path, QByteArray(c.size, 'x'), c.limit);
        ASSERT_FALSE(s.ok());
        // All three sizes must yield this exact text, whether the limit is reached at the first
        // write or only when the buffer is flushed.
        EXPECT_EQ(s.error(), QStringLiteral("Cannot write %1: File too large").arg(path));
        EXPECT_EQ(contents(path), QByteArray("the good old file"));
        // Hidden files are listed as well, so a dot-named leftover temporary file would fail the
        // check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("t.txt")});
    }
}

TEST(FileWriter, NamedPipeIsRefusedAndStaysAPipe) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const Status s = writeFileAtomically(path, "x"); // must not wait for a reader
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("not a regular file")))
        << s.error().toStdString();
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // The path must still be a fifo, which shows that refusing it did not replace it with a
    // regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(FileWriter, DevicesAndFoldersAreRefused) {
    QTemporaryDir dir;
    for (const QString& target :
         {QStringLiteral("/dev/full"), QStringLiteral("/dev/null"), dir.path()}) {
        const Status s = writeFileAtomically(target, "x");
        EXPECT_FALSE(s.ok()) << target.toStdString();
        EXPECT_TRUE(s.error().contains(QStringLiteral("not a regular file")));
    }
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    // Confirms that /dev/full is still a character device after the attempt to write to it.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(FileWriter, ReadOnlyFolderOrFileIsReportedAsPermission) {
    // Root ignores permission bits, so the expected failures would not happen.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.png"));
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    QFile::setPermissions(file, QFile::ReadOwner);
    const Status overFile = writeFileAtomically(file, "new");
    // Read and execute without write stops new files from being made in the folder; write access
    // is given back right after so QTemporaryDir can remove the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const Status inFolder = writeFileAtomically(dir.filePath(QStringLiteral("x.png")), "x");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The message must end the same way whether the file itself or its folder was read-only.
    for (const Status& s : {overFile, inFolder}) {
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().endsWith(QStringLiteral(": permission denied")))
            << s.error().toStdString();
    }
    EXPECT_EQ(contents(file), QByteArray("old"));
}

} // namespace
} // namespace tavrel
