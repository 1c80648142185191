// One paint of an 800 x 600 view over a 4096 x 4096 sheet cut into 16 x 16 cells (65,536
// cells): the panel's paint, which visits only the cells the view exposes, against painting
// every cell of the sheet. At the end it prints the exposed view's time per paint and that time
// as a percentage of painting every cell, measured in the same run.
//
// "Painting every cell" is a fixed yardstick that does not get faster with the canvas: each cell
// stroked with its own pen and numbered through its own text layout, as the canvas first drew
// them. Being the same work on every version, it lets runs on a loaded machine compare by ratio.
#include "model/frame_grid.h"
#include "ui/common/sprite_sheet_painter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QStaticText>

#include <cstdio>
#include <map>
#include <string>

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
    {
        // The first paint of a sheet builds what the painter keeps for the next ones.
        QPainter p(&target);
        painter.paint(p, kView);
    }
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
    {
        QPainter p(&target);
        painter.paint(p, kView);
    }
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

// Every cell of the sheet, each with its own pen changes and its own text layout.
void paintEveryCell(benchmark::State& state) {
    const Sheet& sheet = bigSheet();
    QImage target(kView.size(), QImage::Format_ARGB32_Premultiplied);
    const QFont font = cellLabelFont();
    const QPen outline(QColor::fromRgba(kCellOutlineColor), kCellOutlineWidth);
    const QColor labelBackground = QColor::fromRgba(kCellLabelBackground);
    for (auto _ : state) {
        QPainter p(&target);
        p.translate(-kView.topLeft());
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QPointF(0, 0), sheet.image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        for (const FrameRect& cell : *sheet.frames) {
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.rect());
            QStaticText label(QString::number(cell.index));
            label.setTextFormat(Qt::PlainText);
            label.prepare(p.transform(), font);
            const QPointF at(cell.left + kCellLabelInset, cell.top + kCellLabelInset);
            p.fillRect(QRectF(at, label.size()), labelBackground);
            p.setPen(Qt::white);
            p.drawStaticText(at, label);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = static_cast<double>(sheet.frames->size());
}
BENCHMARK(paintEveryCell)->Unit(benchmark::kMillisecond);

// Shows the usual table and keeps each benchmark's real time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                msPerIteration[run.run_name.function_name] =
                    run.real_accumulated_time * 1000.0 / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> msPerIteration;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto exposed = reporter.msPerIteration.find("paintExposedView");
    const auto every = reporter.msPerIteration.find("paintEveryCell");
    if (exposed != reporter.msPerIteration.end() && every != reporter.msPerIteration.end() &&
        every->second > 0) {
        std::printf("exposed 800 x 600 view: %.2f ms per paint (aim: under 16 ms on a quiet "
                    "machine)\n",
                    exposed->second);
        std::printf("exposed view / painting every cell: %.2f %% (aim: at most 2.3 %%)\n",
                    100.0 * exposed->second / every->second);
    }
    return 0;
}
