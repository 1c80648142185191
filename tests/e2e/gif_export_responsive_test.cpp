#include "app/sprite_sheet_tester_app.h"
#include "platform/fakes/fake_services.h"
#include "platform/resource_asset_bundle.h"
#include "ui/common/export_progress_bar.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_exports.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace tavrel {
namespace {

/// A sheet of noise with some alpha: every cell needs the full quantiser, so the export takes
/// a while, and the preview draws cells that Qt converts as it paints them.
QString writeNoiseSheet(const QString& path, int width, int height) {
    QImage sheet(width, height, QImage::Format_ARGB32);
    QRandomGenerator rng(5);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(sheet.scanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x] = (rng.generate() & 0xffffffu) | (x % 7 == 0 ? 0x80000000u : 0xff000000u);
        }
    }
    QImageWriter writer(path, "png");
    writer.setCompression(0);
    EXPECT_TRUE(writer.write(sheet)) << writer.errorString().toStdString();
    return path;
}

TEST(GifExportFromWindow, WindowKeepsTurningWhileTheGifIsMade) {
    QTemporaryDir documents;
    FakeServices fakes;
    ResourceAssetBundle assets;
    fakes.folders.documents = documents.path();
    Services services = fakes.services();
    services.assets = &assets;
    services.messages = nullptr;
    SpriteSheetTesterApp app(services);
    app.show();
    SpriteSheetTesterScreenState& state = app.testerScreen().state();
    QSignalSpy loaded(&state, &SpriteSheetTesterScreenState::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));

    state.openImageFile(
        writeNoiseSheet(documents.filePath(QStringLiteral("noise.png")), 2400, 1600));
    ASSERT_TRUE(loaded.wait(60000));
    ASSERT_TRUE(state.frames() && state.frames()->size() >= 12);
    // The preview plays the large cells while the GIF is made, as it does for a user.
    app.testerScreen().openFrameSequenceScreen();

    SpriteSheetTesterExports& exports = state.exports();
    fakes.fileDialogs.saveFileAnswers.push_back(documents.filePath(QStringLiteral("out.gif")));
    // The loop's turns, each with the frames done at that moment.
    std::set<std::int64_t> stagesSeen;
    std::int64_t turns = 0;
    QTimer turn;
    turn.setInterval(1);
    QObject::connect(&turn, &QTimer::timeout, [&]() {
        if (exports.exportRunning()) {
            ++turns;
            stagesSeen.insert(exports.framesDone());
        }
    });
    turn.start();
    QSignalSpy finished(&exports, &SpriteSheetTesterExports::exportFinished);
    state.saveAsGifExport();
    ASSERT_TRUE(exports.exportRunning());
    ASSERT_TRUE(finished.wait(120000));
    // The loop ran while the frames were being made, not only before the first and after the
    // last: a window whose thread does the work sees no stage in between.
    const std::int64_t total = static_cast<std::int64_t>(state.frames()->size());
    const auto between = std::count_if(stagesSeen.begin(), stagesSeen.end(),
                                       [&](std::int64_t d) { return d > 0 && d < total; });
    EXPECT_GE(between, 2) << turns << " turns";
    EXPECT_TRUE(QFile::exists(documents.filePath(QStringLiteral("out.gif"))));
}

} // namespace
} // namespace tavrel
