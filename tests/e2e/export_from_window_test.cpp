/*
 * Exports the first bundled sheet three ways through the window: as a GIF, as a horizontal strip
 * PNG with a JSON beside it, and as a numbered PNG sequence. Each way is chosen by storing
 * gif_export_format and answering the matching fake dialog. Each output is read back and compared
 * cell by cell with extractFrameImage of the sheet. The GIF and the strip are compared only on
 * pixels with no alpha or full alpha, the sequence pixel for pixel.
 */
#include "app/sprite_sheet_tester_app.h"
#include "imaging/frame_extractor.h"
#include "platform/fakes/fake_services.h"
#include "platform/resource_asset_bundle.h"
#include "ui/common/message_bar.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);
    // Processes events in slices of at most 20 ms until the condition holds, so the export can
    // finish and post its message. After 60 seconds it returns false.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

/// What a picture without alpha shows of a cell: its colours, black where it is transparent.
QRgb onBlack(QRgb p) {
    // Every fully transparent pixel compares as black whatever its colour bits, and alpha is
    // dropped from the rest, so a format that flattens alpha still matches.
    return qAlpha(p) == 0 ? qRgb(0, 0, 0) : qRgb(qRed(p), qGreen(p), qBlue(p));
}

/// Every opaque or fully transparent pixel of the cell shows in `shown` at (x0, 0); pixels
/// with partial alpha are blended or dropped differently by each format and are skipped.
::testing::AssertionResult showsCell(const QImage& shown, int x0, const QImage& cell) {
    const QImage c = cell.convertToFormat(QImage::Format_ARGB32);
    const QImage s = shown.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const QRgb want = c.pixel(x, y);
            if (qAlpha(want) != 0 && qAlpha(want) != 255) {
                continue;
            }
            if (onBlack(s.pixel(x0 + x, y)) != onBlack(want)) {
                return ::testing::AssertionFailure() << "differs at " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ExportFromWindow, BundledSheetGivesGifStripAndFramesOfItsCells) {
    FakeServices fakes;
    ResourceAssetBundle assets;
    QTemporaryDir documents;
    fakes.folders.documents = documents.path();
    Services services = fakes.services();
    services.assets = &assets;
    services.messages = nullptr; // the window's own message bar
    SpriteSheetTesterApp app(services);
    app.show();
    SpriteSheetTesterScreenState& state = app.testerScreen().state();
    QSignalSpy loaded(&state, &SpriteSheetTesterScreenState::loadFinished);
    ASSERT_TRUE(loaded.wait(10000));
    const QImage sheet = state.image();
    const std::vector<FrameRect> cells = *state.frames();
    ASSERT_FALSE(cells.empty());
    // The strip is expected to place cells side by side at the first cell's width.
    const int w = static_cast<int>(cells.front().width());

    const auto exportAs = [&](const char* format, const QString& answer, const QString& prefix) {
        fakes.preferences.values.insert(QStringLiteral("gif_export_format"),
                                        QString::fromLatin1(format));
        // The state rereads preferences so that the format just stored in the fake applies to the
        // next export.
        state.loadPreferences();
        // A PNG sequence asks for a folder and the other formats for a file, so the answer goes to
        // the queue of that dialog.
        if (QLatin1String(format) == QLatin1String("png_sequence")) {
            fakes.fileDialogs.chooseFolderAnswers.push_back(answer);
        } else {
            fakes.fileDialogs.saveFileAnswers.push_back(answer);
        }
        state.saveAsGifExport();
        // True once the bar's text starts with the prefix, false if the waitUntil deadline passes
        // first.
        return waitUntil([&]() { return app.messageBar().text().startsWith(prefix); });
    };

    const QString gif = documents.filePath(QStringLiteral("sheet.gif"));
    ASSERT_TRUE(exportAs("gif", gif, QStringLiteral("GIF saved to: ")));
    EXPECT_EQ(app.messageBar().text(), QStringLiteral("GIF saved to: ") + gif);
    app.messageBar().triggerAction();
    EXPECT_EQ(fakes.clipboard.text(), gif);
    QImageReader reader(gif);
    ASSERT_EQ(reader.imageCount(), static_cast<int>(cells.size()));
    // Each reader.read() returns the next frame, so GIF frame i is compared with cell i in order.
    for (const FrameRect& cell : cells) {
        EXPECT_TRUE(showsCell(reader.read(), 0, extractFrameImage(sheet, cell)))
            << "GIF frame " << cell.index;
    }

    const QString png = documents.filePath(QStringLiteral("strip.png"));
    ASSERT_TRUE(exportAs("spritesheet", png, QStringLiteral("Spritesheet saved to: ")));
    const QImage strip(png);
    // For example, four cells 32 wide give a strip 128 wide, with cell i starting at x = 32 * i.
    ASSERT_EQ(strip.width(), w * static_cast<int>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(showsCell(strip, w * static_cast<int>(i), extractFrameImage(sheet, cells[i])))
            << "strip block " << i;
    }
    EXPECT_TRUE(QFile::exists(documents.filePath(QStringLiteral("strip.json"))));

    ASSERT_TRUE(exportAs("png_sequence", documents.path(), QStringLiteral("PNG sequence saved")));
    for (size_t i = 0; i < cells.size(); ++i) {
        // The sequence goes into a frames subfolder of the chosen folder, numbered from 0 in cell
        // order.
        const QImage frame(documents.filePath(QStringLiteral("frames/animation_%1.png").arg(i)));
        EXPECT_EQ(frame.convertToFormat(QImage::Format_ARGB32),
                  extractFrameImage(sheet, cells[i]).convertToFormat(QImage::Format_ARGB32))
            << "frame " << i;
    }
}

} // namespace
} // namespace tavrel
