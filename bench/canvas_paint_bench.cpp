// One paint of an 800 x 600 view over a 4096 x 4096 sheet cut into 16 x 16 cells (65,536
// cells): the panel's paint, which visits only the cells the view exposes, against painting
// every cell of the sheet.
#include "core/frame_grid.h"
#include "widgets/sprite_sheet_painter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

namespace {

using namespace tavrel;

struct Sheet {
    QImage image;
    FrameList frames;
};

const Sheet& bigSheet() {
    static const Sheet sheet = [] {
        QImage image(4096, 4096, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                line[x] = qRgba(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, 0xFF);
            }
        }
        GridParams grid;
        grid.frameWidth = 16;
        grid.frameHeight = 16;
        grid.columns = 256;
        grid.rows = 256;
        return Sheet{image, calculateFrames(grid)};
    }();
    return sheet;
}

// The view shows the sheet scrolled to (1600, 1600).
const QRect kView(1600, 1600, 800, 600);

void paintExposedView(benchmark::State& state) {
    const Sheet& sheet = bigSheet();
    SpriteSheetGridPainter painter(sheet.image, sheet.frames);
    QImage target(kView.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t cells = 0;
    for (auto _ : state) {
        QPainter p(&target);
        p.translate(-kView.topLeft());
        cells = painter.paint(p, kView);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(paintExposedView)->Unit(benchmark::kMillisecond);

// A wheel step of scrolling repaints only the 800 x 20 strip that comes into view.
void paintScrollStrip(benchmark::State& state) {
    const Sheet& sheet = bigSheet();
    SpriteSheetGridPainter painter(sheet.image, sheet.frames);
    QImage target(kView.size(), QImage::Format_ARGB32_Premultiplied);
    const QRect strip(kView.left(), kView.bottom() - 19, kView.width(), 20);
    std::size_t cells = 0;
    for (auto _ : state) {
        QPainter p(&target);
        p.translate(-kView.topLeft());
        p.setClipRect(strip);
        cells = painter.paint(p, strip);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(paintScrollStrip)->Unit(benchmark::kMillisecond);

void paintEveryCell(benchmark::State& state) {
    const Sheet& sheet = bigSheet();
    SpriteSheetGridPainter painter(sheet.image, sheet.frames);
    QImage target(kView.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t cells = 0;
    for (auto _ : state) {
        QPainter p(&target);
        p.translate(-kView.topLeft());
        cells = painter.paintAll(p);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(paintEveryCell)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
