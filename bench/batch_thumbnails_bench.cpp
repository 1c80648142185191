// Picking 20 photos in the batch converter: the time until the screen is back from the pick,
// the time until every thumbnail is shown, and the program's peak memory. The photos are made
// by bench/batch_thumbnails_bench.sh, which passes their folder in TAVREL_BENCH_PHOTOS.
#include "platform/fakes/fake_services.h"
#include "ui/batch_conversion/batch_conversion_screen.h"
#include "ui/batch_conversion/batch_conversion_screen_state.h"
#include "ui/batch_conversion/thumbnail_strip.h"
#include "ui/batch_conversion/thumbnail_tile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

namespace {

using namespace tavrel;

QStringList benchPhotos() {
    const QString folder = qEnvironmentVariable("TAVREL_BENCH_PHOTOS");
    if (folder.isEmpty()) {
        return {};
    }
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        paths << dir.filePath(name);
    }
    return paths;
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // KiB on Linux
}

// Requires exactly 20 photos. Any other count, including none when the variable is unset or the
// folder holds no .jpg files, reports an error and runs no iteration.
void selectTwentyPhotos(benchmark::State& state) {
    const QStringList photos = benchPhotos();
    if (photos.size() != 20) {
        state.SkipWithError("set TAVREL_BENCH_PHOTOS to a folder of 20 JPEG photos "
                            "(bench/batch_thumbnails_bench.sh does)");
        return;
    }
    // These are summed over all iterations and divided by the iteration count at the end. An
    // iteration that gets no thumbnailReady signal adds nothing to firstMs but is still counted.
    double backMs = 0;
    double firstMs = 0;
    for (auto _ : state) {
        // A new fake service set and screen each iteration, so each pick starts from an empty
        // screen.
        FakeServices fakes;
        BatchConversionScreen screen(fakes.services(), QColor::fromRgba(0xFF2196F3), {}, {},
                                     nullptr);
        screen.resize(1280, 860);
        screen.show();
        // Lets showing and layout finish before the clock starts, so the first layout is not
        // counted as part of the pick.
        QCoreApplication::processEvents();
        // Queued before the click so the pick the button starts gets these 20 paths from the fake
        // instead of a real dialog.
        fakes.fileDialogs.openFilesAnswers.push_back(photos);

        QElapsedTimer clock;
        clock.start();
        // click() returns once the screen is back from the pick, so backMs covers only this call.
        screen.selectButton()->click();
        backMs += double(clock.nsecsElapsed()) / 1e6;
        // Every tile is on screen at once; the pictures arrive as they are read.
        if (screen.state().pendingThumbnails() > 0) {
            QEventLoop loop;
            bool first = true;
            QObject::connect(&screen.state(), &BatchConversionScreenState::thumbnailReady, &loop,
                             [&] {
                                 if (first) {
                                     first = false;
                                     firstMs += double(clock.nsecsElapsed()) / 1e6;
                                 }
                                 if (screen.state().pendingThumbnails() == 0) {
                                     loop.quit();
                                 }
                             });
            // A 120-second ceiling on the wait. If it fires first, the pending check below reports
            // the error.
            QTimer::singleShot(120000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (screen.state().pendingThumbnails() > 0) {
            state.SkipWithError("thumbnails did not arrive");
            return;
        }
        // Paints synchronously, so the time set below includes painting every tile before the
        // check.
        screen.repaint();
        for (const ThumbnailTile* tile : screen.thumbnailStrip()->tiles()) {
            if (tile->content() != ThumbnailTile::Content::Picture) {
                state.SkipWithError("a photo was not shown");
                return;
            }
        }
        // With manual time, this value from before the click to after the checks is what the
        // benchmark reports.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["back_from_pick_ms"] = backMs / double(state.iterations());
    state.counters["first_thumbnail_ms"] = firstMs / double(state.iterations());
    // ru_maxrss is the process's peak over its whole life, so this covers all iterations and
    // earlier work. It is compared with two_photos_MiB: 2 × 6000 × 4000 × 4 bytes / 1,048,576 ≈
    // 183.1 MiB.
    state.counters["peak_MiB"] = peakMemoryMiB();
    // Two decoded photos, the bound the peak must stay under.
    state.counters["two_photos_MiB"] = 2.0 * 6000 * 4000 * 4 / (1024.0 * 1024.0);
}
// Three fixed iterations, so the counters above are averages over 3.
BENCHMARK(selectTwentyPhotos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Defaults to offscreen so it runs without a display. A platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Widgets need the application object, so it is created before any benchmark runs.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
