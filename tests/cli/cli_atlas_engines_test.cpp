// The atlases tavrel-cli writes, read by game engines' own parsers under node
// (tests/engines/read_atlas.js): every frame becomes a texture region inside the picture, and
// each sequence an animation of its frames and their times.

#include "cli_run_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

namespace tavrel {
namespace {

using test::runCli;
using test::writeSheet;

const QString kEngines = QStringLiteral(TAVREL_TEST_DATA "/../engines");

TEST(CliAtlasEngines, PixiAndPhaserBuildTheFramesAndAnimations) {
    ASSERT_TRUE(QDir(kEngines + QStringLiteral("/node_modules/phaser")).exists())
        << "scripts/setup.sh installs the engines into tests/engines/node_modules";
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir, 100, 70);
    for (const char* format : {"hash", "array"}) {
        SCOPED_TRACE(format);
        const QString json = dir.filePath(QLatin1String(format) + QStringLiteral(".json"));
        // 3 x 2 cells of 30 x 30, 2 pixels in and 4 apart; walk has its own times, back runs
        // through cells 5 and 4, which are no run of the written list and so no animation.
        const test::CliResult r = runCli({"atlas",
                                          sheet,
                                          "--format",
                                          format,
                                          "--columns",
                                          "3",
                                          "--rows",
                                          "2",
                                          "--frame-width",
                                          "30",
                                          "--frame-height",
                                          "30",
                                          "--offset-x",
                                          "2",
                                          "--offset-y",
                                          "2",
                                          "--spacing-x",
                                          "4",
                                          "--spacing-y",
                                          "4",
                                          "--fps",
                                          "8",
                                          "--sequence",
                                          "walk=1,2,3",
                                          "--timing",
                                          "walk=50,150,75",
                                          "--sequence",
                                          "all=0,1,2,3,4,5",
                                          "--sequence",
                                          "back=5,4",
                                          "-o",
                                          json});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QProcess node;
        node.start(QStringLiteral("node"), {kEngines + QStringLiteral("/read_atlas.js"), json});
        ASSERT_TRUE(node.waitForFinished(60000));
        ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
        const auto read = nlohmann::json::parse(node.readAllStandardOutput().toStdString());
        EXPECT_EQ(read["pixi"], nlohmann::json::parse(R"({
            "0": [2, 2, 30, 30], "1": [36, 2, 30, 30], "2": [70, 2, 30, 30],
            "3": [2, 36, 30, 30], "4": [36, 36, 30, 30], "5": [70, 36, 30, 30]})"));
        // [frame name, duration in ms, left, top] of each animation frame.
        EXPECT_EQ(read["phaser"], nlohmann::json::parse(R"({
            "walk": [["1", 50, 36, 2], ["2", 150, 70, 2], ["3", 75, 2, 36]],
            "all": [["0", 125, 2, 2], ["1", 50, 36, 2], ["2", 150, 70, 2],
                    ["3", 75, 2, 36], ["4", 125, 36, 36], ["5", 125, 70, 36]]})"));
    }
}

} // namespace
} // namespace tavrel
