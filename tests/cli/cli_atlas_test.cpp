// tavrel-cli atlas: the sheet and its description written as a pair, in each format.

#include "cli_run_support.h"

#include "support/folder_listing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace tavrel {
namespace {

using test::runCli;
using test::writeSheet;
using testing::everythingIn;

// Returns an empty array when the file cannot be opened, so a missing output fails the comparisons
// that follow instead of stopping the test.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 96 x 64 sheet split into 3 columns and 2 rows gives 32 x 32 cells, so frame 1 lies at x 32, y
// 0, and its 40 ms comes from the first value of "walk=40,60".
TEST(CliAtlas, WritesTheSheetBesideEachFormat) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 96, 64);
    const QStringList common = {QStringLiteral("--columns"),  QStringLiteral("3"),
                                QStringLiteral("--rows"),     QStringLiteral("2"),
                                QStringLiteral("--sequence"), QStringLiteral("walk=1,2"),
                                QStringLiteral("--timing"),   QStringLiteral("walk=40,60"),
                                QStringLiteral("--fps"),      QStringLiteral("20")};
    for (const char* format : {"hash", "array", "godot"}) {
        SCOPED_TRACE(format);
        // Godot output is a .tres file and the others are .json; in each case the picture is
        // written beside it as <format>.png.
        const QString out = dir.filePath(QLatin1String(format) +
                                         (qstrcmp(format, "godot") == 0 ? ".tres" : ".json"));
        const test::CliResult r =
            runCli(QStringList{QStringLiteral("atlas"), sheet, QStringLiteral("--format"),
                               QLatin1String(format), QStringLiteral("-o"), out} +
                   common);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("Atlas saved to: ") + out + QLatin1Char('\n'));
        const QString png = dir.filePath(QLatin1String(format) + QStringLiteral(".png"));
        // Both images are converted to ARGB32 first, so only the pixels are compared and not the
        // stored format.
        EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_ARGB32),
                  QImage(sheet).convertToFormat(QImage::Format_ARGB32));
        const QByteArray description = contents(out);
        if (qstrcmp(format, "godot") == 0) {
            EXPECT_TRUE(description.contains("path=\"godot.png\""));
            // The expected 0.8 is 40 ms divided by the 50 ms that one frame lasts at --fps 20.
            EXPECT_TRUE(description.contains("\"duration\": 0.8,")) << description.toStdString();
            EXPECT_TRUE(description.contains("\"name\": &\"walk\",\n\"speed\": 20.0"));
            continue;
        }
        const auto doc = nlohmann::json::parse(description.toStdString());
        EXPECT_EQ(doc["meta"]["image"], std::string(format) + ".png");
        EXPECT_EQ(doc["frames"].size(), 6u);
        // The array format lists frames by position, the hash format by name, so frame 1 is index
        // 1 in one and key "1" in the other.
        const auto& second = doc["frames"].is_array() ? doc["frames"][1] : doc["frames"]["1"];
        EXPECT_EQ(second["frame"], nlohmann::json::parse(R"({"x":32,"y":0,"w":32,"h":32})"));
        EXPECT_EQ(second["duration"], 40);
        EXPECT_EQ(doc["meta"]["frameTags"][0]["name"], "walk");
    }
}

TEST(CliAtlas, RefusesBadUsageAndFailsWithoutLeavingFiles) {
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 96, 64);
    const QString out = dir.filePath(QStringLiteral("a.json"));
    // Usage errors, each with exit code 2: no --format, an unknown format, a timing for a sequence
    // that was never defined, and a zero timing.
    for (const QStringList& args : {
             QStringList{"atlas", sheet, "-o", out},
             QStringList{"atlas", sheet, "--format", "xml", "-o", out},
             QStringList{"atlas", sheet, "--format", "hash", "--timing", "run=10", "-o", out},
             QStringList{"atlas", sheet, "--format", "hash", "--sequence", "run=0", "--timing",
                         "run=0", "-o", out},
         }) {
        const test::CliResult r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.lastErrorLine().startsWith(QStringLiteral("tavrel-cli atlas: ")));
    }
    // A grid reaching past the picture would describe pixels that are not there.
    test::CliResult r = runCli({"atlas", sheet, "--format", "array", "--columns", "4", "--rows",
                                "2", "--frame-width", "30", "--frame-height", "32", "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lastErrorLine(),
              QStringLiteral("tavrel-cli atlas: Frame 3 (90, 0, 30 x 32) reaches past the 96 x "
                             "64 image"))
        << r.err.toStdString();
    // Neither file of the pair is written when one of them cannot be.
    const QString fifo = dir.filePath(QStringLiteral("pipe.json"));
    // mkfifo makes a named pipe at the output path; it is not a regular file, so writing the
    // description there has to fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    r = runCli({"atlas", sheet, "--format", "hash", "-o", fifo});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // Only sheet.png may remain, so no pipe.png was written beside the pipe even though the
    // picture could have been written.
    EXPECT_EQ(everythingIn(dir.path()), QStringList({"sheet.png"})) << "the pipe is no file";
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()) << "the pipe stays";
}

} // namespace
} // namespace tavrel
