/*
 * Tests the "batch" subcommand by running the built command-line program as a child process and
 * checking its exit code, its stdout summary, its stderr progress lines and the ZIP file it
 * writes. runCli adds "batch" before the arguments, waits up to two minutes and splits stderr into
 * non-empty lines. The fixture writes its input files into a fresh QTemporaryDir through
 * writeFileAtomically. pngOf supplies small in-memory PNGs whose top-left pixel differs from the
 * rest, so a resize can be checked at that pixel. Exit code 0 means success, 2 a usage error and 1
 * a run that failed.
 */
#include "base/file_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace tavrel {
namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QStringList errLines;
};

CliRun runCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVREL_CLI_PATH), QStringList{QStringLiteral("batch")} + args);
    p.waitForFinished(120000);
    CliRun r;
    // A crash or other abnormal end is mapped to -1 rather than read from exitCode(), so it can
    // never equal the 0, 1 or 2 the tests expect.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    // Qt's own start-up notes are not ours.
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardError()).split('\n')) {
        if (!line.isEmpty() && !line.startsWith(QLatin1String("QStandardPaths"))) {
            r.errLines << line;
        }
    }
    return r;
}

// The whole image is one opaque colour except pixel (0, 0), which is opaque red; the converted
// image is later checked for that red at its corner.
QByteArray pngOf(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(0xff336699);
    img.setPixel(0, 0, 0xffff0000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

class BatchCommand : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // EXPECT_TRUE, not ASSERT, because the helper returns a value; a failed write is recorded and
    // the path is still returned, so the test carries on.
    QString put(const QString& name, const QByteArray& bytes) {
        EXPECT_TRUE(writeFileAtomically(path(name), bytes).ok());
        return path(name);
    }
    // QTemporaryDir deletes itself and everything in it when the fixture is destroyed, and gtest
    // builds a new fixture for each test.
    QTemporaryDir m_dir;
};

TEST_F(BatchCommand, ConvertsWithProgressOnStandardError) {
    const QString a = put("a.png", pngOf(40, 20));
    // The expected ZIP entry for this file is "b_resized.png", so the output name takes the PNG
    // extension whatever extension the input had.
    const QString b = put("b.jpg", pngOf(10, 10)); // a PNG under a JPEG name
    const QString notes = put("notes.png", "no picture");
    // Inputs are given as a, notes, b: after a the counter reads 1/3, the unreadable notes only
    // adds a "Skipped" line, and after b it reads 2/3, so the counter counts converted images, not
    // inputs seen.
    const CliRun r = runCli({"--width", "20", a, notes, b, "-o", path("out.zip")});
    ASSERT_EQ(r.exitCode, 0) << r.errLines.join('\n').toStdString();
    EXPECT_EQ(r.errLines, QStringList({"Processing 3 images...", "Processed 1/3 images...",
                                       "Skipped " + notes + ": no picture could be read from it",
                                       "Processed 2/3 images..."}));
    EXPECT_EQ(r.out.trimmed(), "Successfully converted 2 images and saved to: " + path("out.zip"));

    int error = 0;
    zip_t* archive = zip_open(path("out.zip").toUtf8().constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    // Only the two converted images are stored, in input order; the skipped file leaves no entry.
    ASSERT_EQ(zip_get_num_entries(archive, 0), 2);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "a_resized.png");
    EXPECT_STREQ(zip_get_name(archive, 1, 0), "b_resized.png");
    zip_stat_t st;
    zip_stat_index(archive, 0, 0, &st);
    // The buffer is sized from the uncompressed size that zip_stat_index reports for entry 0.
    QByteArray data(static_cast<qsizetype>(st.size), '\0');
    zip_file_t* f = zip_fopen_index(archive, 0, 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    zip_close(archive);
    const QImage first = QImage::fromData(data, "PNG");
    // 40 x 20 asked to be 20 wide keeps its 2:1 shape and becomes 20 x 10.
    EXPECT_EQ(first.size(), QSize(20, 10));
    EXPECT_EQ(first.pixel(0, 0), 0xffff0000u);
}

TEST_F(BatchCommand, ExitCodesTellUsageFromFailure) {
    const QString a = put("a.png", pngOf(4, 4));
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
    };
    // Each case gives the exit code the program must return: 2 when the arguments are refused, 1
    // when they are accepted but the run fails, and 0 for help and for a scale of 33.5, which
    // shows that a fractional scale is accepted.
    const Case cases[] = {
        {"help", {"--help"}, 0},
        {"no output", {a}, 2},
        {"no input", {"-o", path("x.zip")}, 2},
        {"unknown option", {"--colour", "red", "-o", path("x.zip"), a}, 2},
        {"scale below 10", {"--scale", "5", "-o", path("x.zip"), a}, 2},
        {"width not a number", {"--width", "abc", "-o", path("x.zip"), a}, 2},
        {"height above 10000", {"--height=10001", "-o", path("x.zip"), a}, 2},
        {"option without value", {"-o", path("x.zip"), a, "--scale"}, 2},
        {"output is a folder", {"-o", m_dir.path(), a}, 1},
        {"fractional scale", {"--scale", "33.5", "-o", path("x.zip"), a}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Help is printed on stdout; only failures are checked for a message on stderr.
        if (c.exitCode == 0 && c.args.first() == "--help") {
            EXPECT_TRUE(r.out.startsWith("Usage: tavrel-cli batch"));
        } else if (c.exitCode != 0) {
            // One line that says what went wrong, after any progress texts.
            ASSERT_FALSE(r.errLines.isEmpty());
            EXPECT_TRUE(r.errLines.last().startsWith("tavrel-cli batch: "))
                << r.errLines.last().toStdString();
        }
    }
    // The "output is a folder" case must fail without replacing the temporary directory with a ZIP
    // file.
    EXPECT_TRUE(QFileInfo(m_dir.path()).isDir()); // the folder was not replaced
}

// On the command line a run that converts nothing has failed: the old ZIP file stays.
TEST_F(BatchCommand, NothingConvertedFailsAndKeepsTheOldZip) {
    // The output already holds these bytes, so the test can tell whether the failed run wrote over
    // it.
    const QString out = put("out.zip", "old archive");
    const QString notes = put("notes.png", "no picture");
    // Only the first 40 bytes of a valid PNG are kept, so the file starts like a PNG and the
    // reader fails later than it does for plain text.
    const QString sprite = put("sprite.png", pngOf(4, 4).left(40)); // cut short
    const CliRun r = runCli({notes, sprite, "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    // Four lines in all: the opening "Processing" line, one "Skipped" line per input and the final
    // error; no "Processed" line shows up because nothing was converted.
    ASSERT_EQ(r.errLines.size(), 4) << r.errLines.join('\n').toStdString();
    EXPECT_EQ(r.errLines[1], "Skipped " + notes + ": no picture could be read from it");
    EXPECT_TRUE(r.errLines[2].startsWith("Skipped " + sprite + ": "))
        << r.errLines[2].toStdString();
    EXPECT_EQ(r.errLines[3],
              "tavrel-cli batch: no picture could be converted; " + out + " was not written");
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old archive");
    // Three files means out.zip, notes.png and sprite.png and nothing else beside them.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file left";
}

} // namespace
} // namespace tavrel
