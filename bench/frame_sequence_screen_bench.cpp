// Opening the frame sequence screen on the default 12-cell grid and on a 4096 x 4096 sheet
// of 16-pixel cells (65,536 cells), scrolling its cell strip by one screen, and making and
// showing the export text of the large sheet (which happens off the UI thread after opening).
#include "model/export_text.h"
#include "model/frame_grid.h"
#include "ui/frame_sequence/export_text_view.h"
#include "ui/frame_sequence/frame_selection_card.h"
#include "ui/frame_sequence/frame_sequence_screen.h"
#include "ui/frame_sequence/frame_sequence_screen_state.h"
#include "ui/frame_sequence/frame_strip_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

namespace {

using namespace tavrel;

struct Sheet {
    QImage image;
    FrameList frames;
    GridParams grid;
};

Sheet makeSheet(int side, double cell) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = qRgba(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, 0xFF);
        }
    }
    GridParams grid;
    grid.frameWidth = cell;
    grid.frameHeight = cell;
    grid.columns = static_cast<std::int64_t>(side / cell);
    grid.rows = grid.columns;
    return Sheet{image, calculateFrames(grid), grid};
}

const Sheet& smallSheet() {
    // The default grid: 3 x 4 cells of 64 px.
    static const Sheet sheet = [] {
        Sheet s = makeSheet(256, 64);
        s.grid = GridParams{};
        s.frames = calculateFrames(s.grid);
        return s;
    }();
    return sheet;
}

const Sheet& bigSheet() {
    static const Sheet sheet = makeSheet(4096, 16);
    return sheet;
}

FrameSequenceScreenInputs inputsFor(const Sheet& sheet) {
    FrameSequenceScreenInputs in;
    in.image = sheet.image;
    in.frames = sheet.frames;
    in.selectedFrameIndex = 0;
    in.fps = 10;
    for (int i = 0; i < 4; ++i) {
        in.sequences.push_back(FrameSequence{
            QString::number(i), QStringLiteral("seq %1").arg(i), {0, 1, 2, 3}, std::nullopt});
    }
    in.activeSequence = in.sequences.front();
    // The export text is made off the UI thread once the screen is open; it is measured on
    // its own below, so no background job runs during these iterations.
    return in;
}

// Construct, lay out and paint the whole screen once.
void openScreen(benchmark::State& state) {
    const Sheet& sheet = state.range(0) == 0 ? smallSheet() : bigSheet();
    int tiles = 0;
    for (auto _ : state) {
        FrameSequenceScreen screen(inputsFor(sheet), Services{});
        screen.resize(1280, 860);
        screen.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(screen.grab());
        tiles = screen.selectionCard()->strip()->lastPaintedTiles();
    }
    state.counters["cells"] = static_cast<double>(sheet.frames->size());
    state.counters["tiles_painted"] = tiles;
}
BENCHMARK(openScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Scroll the strip by one screen and paint it.
void scrollStripOneScreen(benchmark::State& state) {
    const Sheet& sheet = bigSheet();
    FrameStripView strip;
    strip.resize(1200, 160);
    strip.setCells(sheet.image, sheet.frames);
    strip.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = strip.horizontalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        benchmark::DoNotOptimize(strip.viewport()->grab());
    }
    state.counters["tiles_painted"] = strip.lastPaintedTiles();
    state.counters["tiles_total"] = static_cast<double>(sheet.frames->size());
}
BENCHMARK(scrollStripOneScreen)->Unit(benchmark::kMillisecond);

ExportTextInput textInput(const Sheet& sheet) {
    ExportTextInput in;
    in.imagePath = QStringLiteral("assets/sprites/big.png");
    in.imageSize = sheet.image.size();
    in.grid = sheet.grid;
    in.frames = sheet.frames;
    return in;
}

// The worker's job after opening: the export text of 65,536 cells.
void makeExportText(benchmark::State& state) {
    const ExportTextInput in = textInput(bigSheet());
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = generateExportText(in);
        size = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(makeExportText)->Unit(benchmark::kMillisecond);

// Putting that text into the export card's box when it arrives, and painting the box.
void showExportText(benchmark::State& state) {
    const QString text = generateExportText(textInput(bigSheet()));
    ExportTextView box;
    box.resize(1200, 360);
    box.show();
    for (auto _ : state) {
        box.setText(text);
        benchmark::DoNotOptimize(box.viewport()->grab());
    }
    state.counters["lines"] = static_cast<double>(box.lineCount());
    state.counters["lines_painted"] = box.lastPaintedLines();
}
BENCHMARK(showExportText)->Unit(benchmark::kMillisecond);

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
