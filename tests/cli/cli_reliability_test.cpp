/*
 * Checks how the command-line program behaves at its edges: grids that give no cells or too many,
 * fractional offsets, inputs that are too large or not regular files, bad --fps values, unusable
 * frame names, old frames left by a longer export, read-only targets, progress output and help
 * text. Every test builds its inputs in a QTemporaryDir with writeSheet, runs the real program in
 * a child process through runCli, and checks the exit code, the last line on standard error,
 * standard output and what is left on disk. The expected exit codes are 1 when a run fails on its
 * input or files and 2 for bad usage, which tests here check before the sheet is read.
 */
#include "cli_run_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {
namespace {

using test::runCli;
using test::writeSheet;

// Short helper that turns UTF-8 literals into QString, so the argument lists stay readable.
QString arg(const char* text) {
    return QString::fromUtf8(text);
}

// Lists only the folder's own entries, files and folders, sorted by name; hidden and special
// entries are not listed.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Writes three bytes that are not a picture, so a later read can tell an untouched file from a
// newly written frame.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("old");
}

// gif and spritesheet refused these grids while frames reported success with nothing written.
TEST(CliReliability, GridsWithoutPicturesFailAlikeInEveryExport) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 192, 256);
    // Each grid leaves no whole cell inside the 192 x 256 sheet: a width of zero, below zero or
    // below one pixel, a frame far larger than the sheet, offsets far beyond the int range in
    // either direction (one given in the name=value form), or an offset of 500 past the sheet's
    // right edge.
    const QList<QStringList> grids = {
        {arg("--frame-width"), arg("0")},    {arg("--frame-width"), arg("-10")},
        {arg("--frame-height"), arg("0.5")}, {arg("--frame-width"), arg("1e9")},
        {arg("--offset-x"), arg("1e300")},   {arg("--offset-x"), arg("-1e300")},
        {arg("--offset-y=1e300")},           {arg("--offset-x"), arg("500")},
    };
    for (const QStringList& grid : grids) {
        // The first command's explanation is kept, so all three commands must give word for word
        // the same reason for one grid.
        QString reason;
        for (const char* command : {"gif", "spritesheet", "frames"}) {
            const QString out = dir.filePath(QStringLiteral("out"));
            // frames writes into a folder, while gif and spritesheet are given a file path.
            const QString target =
                QLatin1String(command) == QLatin1String("frames") ? out : out + ".x";
            const test::CliResult r =
                runCli(QStringList{arg(command), sheet} + grid + QStringList{arg("-o"), target});
            const std::string what = command + (" " + grid.join(QLatin1Char(' ')).toStdString());
            EXPECT_EQ(r.exitCode, 1) << what;
            const QString prefix = QStringLiteral("tavrel-cli %1: ").arg(arg(command));
            ASSERT_TRUE(r.lastErrorLine().startsWith(prefix)) << what;
            // The text after the "tavrel-cli <command>: " prefix is compared, so the three
            // commands only differ in that prefix.
            const QString text = r.lastErrorLine().mid(prefix.size());
            EXPECT_TRUE(text.startsWith(QStringLiteral("No frames to export"))) << what;
            if (reason.isEmpty()) {
                reason = text;
            }
            EXPECT_EQ(text, reason) << what;
            EXPECT_TRUE(r.out.isEmpty()) << what;
            // Nothing may be created, not even the folder the frames export would have made.
            EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("sheet.png")}) << what;
        }
    }
}

// At some fractional offsets right - left fell just below the cell size, and every export
// truncated the cell a pixel short.
TEST(CliReliability, FractionalOffsetsKeepTheCellSize) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 160, 40);
    // Four 32-pixel cells from offset 0.3 end at 128.3, well inside the 160-pixel sheet, so a full
    // 32-pixel cell always fits.
    const QStringList grid = {arg("--columns"),     arg("4"),  arg("--rows"),         arg("1"),
                              arg("--frame-width"), arg("32"), arg("--frame-height"), arg("32"),
                              arg("--offset-x"),    arg("0.3")};
    const test::CliResult text = runCli(QStringList{arg("text"), sheet} + grid);
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // The text output shows the first rectangle at 0, 0 with the whole 32 x 32 size, and all four
    // rectangles and all four JSON widths keep 32.
    EXPECT_TRUE(text.out.contains(QStringLiteral("    Rect.fromLTWH(0, 0, 32, 32),\n")));
    EXPECT_EQ(text.out.count(QStringLiteral(", 32, 32),\n")), 4);
    EXPECT_EQ(text.out.count(QStringLiteral("\"width\": 32,")), 4);

    const QString strip = dir.filePath(QStringLiteral("strip.png"));
    const test::CliResult r =
        runCli(QStringList{arg("spritesheet"), sheet} + grid + QStringList{arg("-o"), strip});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Four 32 x 32 frames in a row give 128 x 32; cells a pixel short would give 124 x 31.
    EXPECT_EQ(QImage(strip).size(), QSize(128, 32));
}

TEST(CliReliability, SheetsAboveTheSizeLimitAreRefusedUnread) {
    QTemporaryDir dir;
    // Sparse: no disk space is taken, and a reader that read it would take a gigabyte.
    QFile big(dir.filePath(QStringLiteral("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 1100 MiB is over the size limit the error message refers to; the bytes are all zero and not
    // a PNG, so "too large" rather than a decode error shows the size is checked before anything
    // is read.
    ASSERT_TRUE(big.resize(qint64(1100) * 1024 * 1024));
    big.close();
    const struct {
        QString path;
        const char* says;
    } cases[] = {{big.fileName(), "too large"},
                 {QStringLiteral("/dev/zero"), "not a regular file"},
                 {dir.path(), "not a regular file"}};
    for (const auto& c : cases) {
        for (const char* command : {"detect", "text"}) {
            const test::CliResult r = runCli({arg(command), c.path});
            EXPECT_EQ(r.exitCode, 1) << command << " " << c.path.toStdString();
            EXPECT_TRUE(r.lastErrorLine().contains(QLatin1String(c.says))) << r.err.toStdString();
        }
    }
}

TEST(CliReliability, FpsIsCheckedBeforeTheSheetAndEchoed) {
    QTemporaryDir dir;
    // Zero, a negative number, text, a value above the range and nan must all be refused with exit
    // status 2 before the missing sheet could give status 1, and the message repeats the value as
    // given.
    for (const char* fps : {"0", "-3", "abc", "1001", "nan"}) {
        const test::CliResult r =
            runCli({arg("gif"), dir.filePath(QStringLiteral("missing.png")), arg("--fps"), arg(fps),
                    arg("-o"), dir.filePath(QStringLiteral("x.gif"))});
        EXPECT_EQ(r.exitCode, 2) << fps;
        EXPECT_TRUE(r.lastErrorLine().contains(QStringLiteral("got '%1'").arg(arg(fps))))
            << r.err.toStdString();
    }
}

// Such a grid gave no cells: "No frames calculated" with exit status 0 from text.
TEST(CliReliability, TooManyCellsIsBadUsage) {
    QTemporaryDir dir;
    // The 16 x 16 sheet is small on purpose: the cell count alone, 2000 x 2000 = 4,000,000, is
    // over the 1,048,576 limit, so no pixel size has to be worked out for the error.
    const QString sheet = writeSheet(dir, 16, 16);
    for (const char* command : {"text", "gif", "frames"}) {
        const test::CliResult r =
            runCli({arg(command), sheet, arg("--columns"), arg("2000"), arg("--rows"), arg("2000"),
                    arg("-o"), dir.filePath(QStringLiteral("out"))});
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_TRUE(r.lastErrorLine().contains(
            QStringLiteral("2000 columns and 2000 rows make 4000000 cells; at most 1048576")))
            << r.err.toStdString();
        // Nothing goes to standard output, so a script reading it never gets partial results.
        EXPECT_TRUE(r.out.isEmpty()) << command;
    }
}

TEST(CliReliability, NameWithoutFileNameCharactersBecomesSequence) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 64, 64);
    const test::CliResult r =
        runCli({arg("frames"), sheet, arg("--columns"), arg("2"), arg("--rows"), arg("1"),
                arg("--name"), arg("???"), arg("-o"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(filesIn(dir.filePath(QStringLiteral("frames"))),
              (QStringList{QStringLiteral("sequence_0.png"), QStringLiteral("sequence_1.png")}));
}

// An engine that loads the folder would play walk_12.png and walk_13.png after the new frames.
TEST(CliReliability, OldFramesOfALongerExportAreRemoved) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 192, 256); // detected as 3 x 4: 12 frames
    const QString frames = dir.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    // walk_12 and walk_13 lie beyond the 12 new frames, and the last index is larger than 2^64,
    // about 1.8e19; all three count as old frames of an earlier export.
    const QStringList old = {"walk_12.png", "walk_13.png", "walk_99999999999999999999.png"};
    // None of these may be removed: padded or negative numbers, another suffix, another name or
    // case, an extra part, or walk_5.png, which is replaced by a new frame and not counted as
    // removed.
    const QStringList others = {"walk_012.png", "walk_12.png.bak", "walk_x.png",  "walk_2_13.png",
                                "run_20.png",   "walk_-1.png",     "Walk_20.png", "walk_5.png"};
    for (const QString& name : old + others) {
        touch(dir.filePath(QStringLiteral("frames/") + name));
    }
    // A folder with a frame's name is not a frame file and must stay.
    ASSERT_TRUE(QDir(frames).mkdir(QStringLiteral("walk_14.png")));

    test::CliResult r =
        runCli({arg("frames"), sheet, arg("--name"), arg("walk"), arg("-o"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("PNG sequence saved to: ") + frames +
                         QStringLiteral(" (removed 3 old frames left by an earlier export)\n"));
    for (const QString& name : old) {
        EXPECT_FALSE(QFile::exists(frames + QLatin1Char('/') + name)) << name.toStdString();
    }
    for (const QString& name : others + QStringList{QStringLiteral("walk_14.png")}) {
        EXPECT_TRUE(QFile::exists(frames + QLatin1Char('/') + name)) << name.toStdString();
    }
    EXPECT_EQ(QImage(frames + QStringLiteral("/walk_5.png")).size(), QSize(64, 64));

    // Only frames 0 and 1 are exported now, so walk_2 to walk_11 are the 10 old frames; the third
    // run, the same as the second, finds none and prints no count at all.
    r = runCli({arg("frames"), sheet, arg("--name"), arg("walk"), arg("--frames"), arg("0,1"),
                arg("-o"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.endsWith(QStringLiteral(" (removed 10 old frames left by an earlier export)\n")));
    r = runCli({arg("frames"), sheet, arg("--name"), arg("walk"), arg("--frames"), arg("0,1"),
                arg("-o"), dir.path()});
    EXPECT_EQ(r.out, QStringLiteral("PNG sequence saved to: ") + frames + QLatin1Char('\n'));
}

// Runs the program as a user the file modes apply to: root may write anywhere.
void dropRootInChild() {
    // The group is set before the user, since setgid is refused once root is given up; exit status
    // 99 shows a failed switch as a wrong exit code.
    if (::geteuid() == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(99);
        }
    }
}

TEST(CliReliability, ReadOnlyTargetsAreReportedAsPermission) {
    QTemporaryDir dir;
    // 0755 lets a lowered child enter the temporary folder but not write in it, so every write has
    // to go through read-only or open below.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString sheet = writeSheet(dir, 128, 64);
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QDir().mkpath(open + QStringLiteral("/frames")));
    touch(open + QStringLiteral("/frames/walk_0.png"));
    touch(open + QStringLiteral("/locked.gif"));
    const auto mode = [](const QString& path, mode_t m) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), m), 0) << path.toStdString();
    };
    mode(readOnly, 0555);
    mode(open, 0777);
    mode(open + QStringLiteral("/frames"), 0777);
    // The folder stays open to all, so a replace by rename would be possible; the read-only files
    // must still be reported as a permission error.
    mode(open + QStringLiteral("/frames/walk_0.png"), 0444);
    mode(open + QStringLiteral("/locked.gif"), 0444);

    const QStringList grid = {arg("--columns"), arg("2"), arg("--rows"), arg("1")};
    // The frames and spritesheet exports write into a read-only folder, while frames over
    // walk_0.png and gif over locked.gif meet a read-only file in a writable folder.
    const QList<QStringList> runs = {
        QStringList{arg("frames"), sheet} + grid + QStringList{arg("-o"), readOnly},
        QStringList{arg("frames"), sheet, arg("--name"), arg("walk")} + grid +
            QStringList{arg("-o"), open},
        QStringList{arg("gif"), sheet} + grid +
            QStringList{arg("-o"), open + QStringLiteral("/locked.gif")},
        QStringList{arg("spritesheet"), sheet} + grid +
            QStringList{arg("-o"), readOnly + QStringLiteral("/strip.png")},
    };
    for (const QStringList& args : runs) {
        const test::CliResult r = runCli(args, dropRootInChild);
        EXPECT_EQ(r.exitCode, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.lastErrorLine().contains(
            QStringLiteral("Permission denied. Please check file access permissions.")))
            << r.err.toStdString();
    }
    // Neither export into the read-only folder may have left anything there.
    EXPECT_EQ(filesIn(readOnly), QStringList());
}

// Long work shows how far it has come, on standard error and only on a terminal, so scripts
// that read the output see the same text as before.
TEST(CliReliability, ProgressOnlyOnATerminal) {
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty()) {
        GTEST_SKIP() << "util-linux script is not installed";
    }
    struct Case {
        const char* command;
        const char* cells; // columns and rows
        const char* output;
        const char* shownLine;
        const char* saved;
    };
    // text splits the 256 x 256 sheet into 256 x 256 cells of one pixel, 65,536 in all; the
    // exports use 16 x 16 = 256 frames of 16 pixels each.
    const Case cases[] = {
        {"text", "256", "t.txt", "\rtavrel-cli text: 50% of 65536 cells", "Saved to: "},
        {"frames", "16", "out", "\rtavrel-cli frames: 50% of 256 frames",
         "PNG sequence saved to: "},
        {"gif", "16", "a.gif", "\rtavrel-cli gif: 50% of 256 frames", "GIF saved to: "},
        {"spritesheet", "16", "s.png", "\rtavrel-cli spritesheet: 50% of 256 frames",
         "Spritesheet saved to: "},
    };
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 256, 256);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QStringList args = {
            arg(c.command), sheet,        arg("--columns"), arg(c.cells),
            arg("--rows"),  arg(c.cells), arg("-o"),        dir.filePath(QLatin1String(c.output))};
        const test::CliResult piped = runCli(args);
        ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
        // With standard error going to a pipe, no percentage may appear.
        EXPECT_FALSE(piped.err.contains(QLatin1Char('%'))) << piped.err.toStdString();

        // script runs the program on a pseudo-terminal and copies what it shows.
        QStringList quoted;
        // script hands the command to a shell as one string, so each argument is put in single
        // quotes to keep paths with spaces together.
        for (const QString& a : QStringList{QStringLiteral(TAVREL_CLI_PATH)} + args) {
            quoted << QLatin1Char('\'') + a + QLatin1Char('\'');
        }
        QProcess p;
        // -q drops script's own messages, -e passes on the program's exit status, and /dev/null as
        // the log file means no typescript is left on disk.
        p.start(script,
                {arg("-q"), arg("-e"), arg("-c"), quoted.join(QLatin1Char(' ')), arg("/dev/null")});
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString shown = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << shown.toStdString();
        // The progress line starts with a carriage return so each update writes over the one
        // before it on the same line.
        EXPECT_TRUE(shown.contains(QLatin1String(c.shownLine))) << shown.left(400).toStdString();
        // The progress line is cleared before the result is printed.
        EXPECT_TRUE(shown.contains(QStringLiteral("\r\x1b[K") + QLatin1String(c.saved)))
            << shown.right(400).toStdString();
    }
}

TEST(CliReliability, HelpNamesTheJsonFileAndTheLimits) {
    const test::CliResult strip = runCli({arg("spritesheet"), arg("--help")});
    // The JSON's name replaces the picture's extension and is not appended to it.
    EXPECT_TRUE(strip.out.contains(QStringLiteral("OUT.json")));
    EXPECT_FALSE(strip.out.contains(QStringLiteral("OUT.png.json")));
    for (const char* command : {"detect", "text", "gif", "spritesheet", "frames"}) {
        const test::CliResult r = runCli({arg(command), arg("--help")});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_TRUE(r.out.contains(QStringLiteral("\nLimits: "))) << command;
        EXPECT_TRUE(r.out.contains(QStringLiteral("1048576 cells"))) << command;
    }
}

} // namespace
} // namespace tavrel
