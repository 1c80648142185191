// Reading the grid from the pixels of a 4096 x 4096 sheet against decoding that sheet from PNG:
// the guess should cost no more than the decode. The sheet is 64 x 64 cells of 64 x 64 pixels
// on transparency, each holding an ellipse with a hole that moves from cell to cell.
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "imaging/image_decoder.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

namespace {

using namespace tavrel;

constexpr int kSide = 4096;
constexpr int kCell = 64;

QImage bigSheet() {
    QImage sheet(kSide, kSide, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        const int v = y % kCell;
        const double dv = (v + 0.5 - kCell / 2.0) / (kCell / 2.0 - 2);
        for (int x = 0; x < kSide; ++x) {
            const int u = x % kCell;
            const int frame = (y / kCell) * (kSide / kCell) + x / kCell;
            const double du = (u + 0.5 - kCell / 2.0) / (kCell / 2.0 - 2);
            const double hu = (u - kCell * (0.3 + 0.1 * (frame % 4))) / 6.0;
            const double hv = (v - kCell / 2.0) / 6.0;
            if (du * du + dv * dv <= 1.0 && hu * hu + hv * hv > 1.0) {
                line[x] = qRgba(40 + frame % 7 * 20, 160, 60, 255);
            }
        }
    }
    return sheet;
}

const QByteArray& pngBytes() {
    static const QByteArray bytes = [] {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        bigSheet().save(&buffer, "PNG");
        return out;
    }();
    return bytes;
}

void decodePng(benchmark::State& state) {
    const QByteArray& bytes = pngBytes();
    for (auto _ : state) {
        const Result<QImage> image = decodeImage(bytes);
        if (!image) {
            state.SkipWithError("the sheet did not decode");
            return;
        }
        benchmark::DoNotOptimize(image->constBits());
    }
}
BENCHMARK(decodePng)->Unit(benchmark::kMillisecond);

void guessFromPixels(benchmark::State& state) {
    const QImage sheet = decodeImage(pngBytes()).value();
    for (auto _ : state) {
        const auto guess = guessGridFromPixels(sheet);
        if (!guess || guess->grid.columns != kSide / kCell) {
            state.SkipWithError("the guess missed the grid");
            return;
        }
        benchmark::DoNotOptimize(guess->confidence);
    }
}
BENCHMARK(guessFromPixels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
