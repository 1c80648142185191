// What the exports leave when they fail half-way or are interrupted: the old files as they
// were, and none of their own.

#include "cli_run_support.h"

#include "support/folder_listing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {
namespace {

using testing::everythingIn;

using test::runCli;
using test::writeSheet;

// Reads the whole file; a path that cannot be opened (missing, a folder, no permission) gives an
// empty array, so a comparison with the expected old text fails instead of stopping the test.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or truncates the file and writes the bytes; a failed open ends only this helper, and the
// calling test goes on with its next step.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Runs the program as a user the file modes apply to: root may write anywhere.
void dropRootInChild() {
    // Runs in the child between fork and exec; the group is changed before the user because once
    // the user is no longer root setgid is refused, and exit status 99 makes a failed switch show
    // up as a wrong exit code instead of a test run with root's rights.
    if (::geteuid() == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(99);
        }
    }
}

// Each case spoils only the JSON target while the picture stays writable, and the export must then
// leave the picture's old bytes and the folder listing exactly as they were, with no staging file
// left behind.
TEST(CliInterruptedWrites, SpritesheetKeepsBothOldFilesWhenEitherCannotBeWritten) {
    struct Case {
        const char* what;
        std::function<void(const QString& json)> spoil;
    };
    // One case replaces the JSON file with a folder of the same name; the other keeps the file but
    // takes away its write bits, which only holds back a non-root child.
    const Case cases[] = {
        {"the JSON name is a folder",
         [](const QString& json) {
             ASSERT_TRUE(QFile::remove(json));
             ASSERT_TRUE(QDir().mkdir(json));
         }},
        {"the JSON file is read-only",
         [](const QString& json) {
             ASSERT_EQ(::chmod(QFile::encodeName(json).constData(), 0444), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // QTemporaryDir makes its folder for the test's own user alone; opening it to everyone
        // lets the child, which may run as another user, create staging files there, so the
        // spoiled JSON is the only thing that can make the export fail.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString sheet = writeSheet(dir, 128, 64);
        const QString png = dir.filePath(QStringLiteral("strip.png"));
        const QString json = dir.filePath(QStringLiteral("strip.json"));
        put(png, "old picture");
        put(json, "old description");
        // Both old files must be writable by the lowered child, so that a failure can only come
        // from the spoiled JSON and not from the picture.
        for (const QString& path : {png, json}) {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        }
        // The folder is listed after spoiling, so the listing taken before the run already holds
        // the folder or the read-only file.
        c.spoil(json);
        const QStringList before = everythingIn(dir.path());
        // A 128 x 64 sheet in 2 columns and 1 row gives two 64 x 64 frames; only the picture path
        // is given, and the JSON's name strip.json comes from it, which is why the error must name
        // that file.
        const test::CliResult r = runCli(
            {QStringLiteral("spritesheet"), sheet, QStringLiteral("--columns"), QStringLiteral("2"),
             QStringLiteral("--rows"), QStringLiteral("1"), QStringLiteral("-o"), png},
            dropRootInChild);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.lastErrorLine().contains(QStringLiteral("strip.json")))
            << r.err.toStdString();
        // The picture itself could have been replaced, so keeping its old bytes shows both files
        // are written together or neither is.
        EXPECT_EQ(contents(png), "old picture");
        EXPECT_EQ(everythingIn(dir.path()), before);
    }
}

// A file-size limit (as a full disk would) fails the export after it made its folders.
TEST(CliInterruptedWrites, AFailedExportLeavesNoFolderItMade) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 128, 64);
    // Runs in the child before exec, and the limit stays in force for the program: any write past
    // 1024 bytes fails, which the C library reports as "File too large".
    const auto smallFiles = [] {
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    // Neither level exists yet, so every export has to create both new and new/deeper before it
    // can write.
    const QString deep = dir.filePath(QStringLiteral("new/deeper"));
    const QStringList grid = {QStringLiteral("--columns"), QStringLiteral("2"),
                              QStringLiteral("--rows"), QStringLiteral("1")};
    // The four runs share one folder, so each one only starts from a clean state if the run before
    // it removed every folder it made.
    for (const QStringList& args :
         {QStringList{QStringLiteral("frames"), sheet} + grid + QStringList{"-o", deep},
          QStringList{QStringLiteral("spritesheet"), sheet} + grid +
              QStringList{"-o", deep + QStringLiteral("/strip.png")},
          QStringList{QStringLiteral("gif"), sheet} + grid +
              QStringList{"-o", deep + QStringLiteral("/a.gif")},
          QStringList{QStringLiteral("atlas"), sheet, "--format", "hash"} + grid +
              QStringList{"-o", deep + QStringLiteral("/a.json")}}) {
        SCOPED_TRACE(args.first().toStdString());
        const test::CliResult r = runCli(args, smallFiles);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("File too large"))) << r.err.toStdString();
        // Only the sheet may remain: not new, not new/deeper and no partly written file.
        EXPECT_EQ(everythingIn(dir.path()), QStringList({"sheet.png"}));
    }
}

// Named pipes are never opened: one at a frame's name fails the export before anything is
// replaced, and one at a staging name is put aside like any leftover.
TEST(CliInterruptedWrites, FramesExportNeverOpensANamedPipe) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 128, 64);
    const QString frames = dir.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    // Opening a FIFO to write blocks until a reader opens it, so a program that opened one of
    // these would hang until runCli's 120-second wait ran out instead of failing.
    const auto fifo = [&](const char* name) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(frames + QLatin1Char('/') + name).constData(), 0644),
                  0);
    };
    put(frames + QStringLiteral("/walk_0.png"), "old frame");
    // The pipe takes the final name of the second frame, so the export has to refuse it before it
    // replaces the first frame.
    fifo("walk_1.png");
    // The pipe takes the staging name of the first frame, the name that frame is written under
    // before it replaces walk_0.png.
    fifo("walk_0.png.part");
    const QStringList args = {QStringLiteral("frames"),    sheet,
                              QStringLiteral("--columns"), QStringLiteral("2"),
                              QStringLiteral("--rows"),    QStringLiteral("1"),
                              QStringLiteral("--name"),    QStringLiteral("walk"),
                              QStringLiteral("-o"),        dir.path()};
    const test::CliResult failed = runCli(args);
    EXPECT_EQ(failed.exitCode, 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.lastErrorLine().contains(QStringLiteral("walk_1.png")))
        << failed.err.toStdString();
    // Failing on the second frame must not have replaced the first: the old bytes are still there.
    EXPECT_EQ(contents(frames + QStringLiteral("/walk_0.png")), "old frame");
    const QFileInfo pipe(frames + QStringLiteral("/walk_1.png"));
    EXPECT_TRUE(pipe.exists() && !pipe.isFile()) << "the pipe stays as it was";
    // QDir::System is needed for the listing to show FIFOs and other special files at all, so a
    // pipe left behind would show up here.
    const auto framesFolder = [&] {
        return QDir(frames).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    };
    // walk_0.png.part is gone: the pipe at the staging name was removed like any leftover, while
    // the pipe at a final name is left alone.
    EXPECT_EQ(framesFolder(), QStringList({"walk_0.png", "walk_1.png"}));

    // With the blocking pipe gone and a new one at the second frame's staging name, the export has
    // to put that pipe aside and still write both frames.
    ASSERT_TRUE(QFile::remove(frames + QStringLiteral("/walk_1.png")));
    fifo("walk_1.png.part");
    const test::CliResult written = runCli(args);
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(framesFolder(), QStringList({"walk_0.png", "walk_1.png"}));
    // A pipe would give a null QImage; a loadable picture shows a real frame now takes the name.
    EXPECT_FALSE(QImage(frames + QStringLiteral("/walk_1.png")).isNull());
}

TEST(CliInterruptedWrites, InterruptedFramesExportRemovesItsTemporaryFiles) {
    // QTemporaryDir gives a private folder that is removed when the test ends, with everything the
    // runs left in it.
    QTemporaryDir dir;
    // 16,384 cells: long enough to be caught while it writes, even on a busy machine where the
    // frames themselves cost little next to the wait for the first of them.
    const QString sheet = writeSheet(dir, 2048, 2048);
    // All three signals use the same folder, so each run must leave only sheet.png for the next
    // one to start clean.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString out = dir.filePath(QStringLiteral("out"));
        QProcess p;
        // 128 x 128 cells on a 2048-pixel square sheet are 16,384 frames of 16 x 16, written to
        // out/frames.
        p.start(QStringLiteral(TAVREL_CLI_PATH),
                {QStringLiteral("frames"), sheet, QStringLiteral("--columns"),
                 QStringLiteral("128"), QStringLiteral("--rows"), QStringLiteral("128"),
                 QStringLiteral("-o"), out});
        ASSERT_TRUE(p.waitForStarted());
        // Caught once it has written a few frames under their staging names.
        QElapsedTimer waited;
        waited.start();
        // Polls every 2 ms until three staging files exist, the program ends or 60 seconds pass,
        // whichever comes first.
        while (QDir(out + QStringLiteral("/frames"))
                       .entryList({QStringLiteral("*.part")}, QDir::Files)
                       .size() < 3 &&
               p.state() == QProcess::Running && waited.elapsed() < 60000) {
            QThread::msleep(2);
        }
        ASSERT_EQ(p.state(), QProcess::Running) << "finished before it could be interrupted";
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        // CrashExit means the program ended by a signal, not with an exit code; the message must
        // still be written first.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        EXPECT_TRUE(p.readAllStandardError().contains("interrupted; no file was written"));
        // The out folder the run made is gone too, with every staging file in it.
        EXPECT_EQ(everythingIn(dir.path()), QStringList({"sheet.png"}));
    }
}

TEST(CliInterruptedWrites, StagingFilesAKilledExportLeftAreRemovedByTheNext) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 128, 64);
    const QString frames = dir.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    // These three follow the frame names for walk (a number, then .png, with .part or .old.part),
    // so the next walk export removes them; the others have another name, no number or another
    // form, and must be left.
    const QStringList left = {"walk_0.png.part", "walk_40.png.part", "walk_3.png.old.part"};
    const QStringList others = {"run_1.png.part", "walk_x.png.part", "notes.part"};
    for (const QString& name : left + others) {
        put(frames + QLatin1Char('/') + name, "left");
    }
    const test::CliResult r =
        runCli({QStringLiteral("frames"), sheet, QStringLiteral("--columns"), QStringLiteral("2"),
                QStringLiteral("--rows"), QStringLiteral("1"), QStringLiteral("--name"),
                QStringLiteral("walk"), QStringLiteral("-o"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The listing holds relative paths and the folder itself; after the run both new frames exist,
    // and only the files that are not walk staging files are still there.
    QStringList expected = {"frames/walk_0.png", "frames/walk_1.png", "sheet.png", "frames"};
    for (const QString& name : others) {
        expected << QStringLiteral("frames/") + name;
    }
    // The comparison depends on order, so the expected list is sorted before it is checked against
    // the listing.
    expected.sort();
    EXPECT_EQ(everythingIn(dir.path()), expected);
}

} // namespace
} // namespace tavrel
