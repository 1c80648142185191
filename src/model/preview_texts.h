#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrel {

/// The value with exactly `decimals` decimals, exact halves rounded upward (62.5 gives 63).
QString fixedDecimals(double value, int decimals);

/// Period of the preview's frame timer: 1000 / fps milliseconds, halves away from zero
/// (16 fps gives 63). Zero when nothing plays (fps not above 0).
std::int64_t previewPeriodMs(double fps);

/// "12.0 FPS": the preview's rate line.
QString previewRateText(double fps);

/// "Frame 3 of 3 · cell 7" under the preview: the place in what plays, counted from 1, of how
/// many, and the grid index of the cell shown.
QString previewCaption(std::int64_t position, std::int64_t count, std::int64_t cellIndex);

/// "Current: 16.0 FPS".
QString currentFpsLine(double previewFps);

/// "Frame duration: 63 ms", from the sprite sheet tester's rate; "Frame duration: - ms" for a rate
/// that gives no duration.
QString frameDurationLine(double fps);

/// "Total animation time: 0.40s" for n cells at the sprite sheet tester's rate.
QString totalAnimationLine(std::int64_t cells, double fps);

/// "Frame duration: 50-300 ms" for cells timed one by one ("Frame duration: 100 ms" when they
/// all play as long).
QString timedFrameDurationLine(const std::vector<double>& durationsMs);

/// "Total animation time: 0.45s" for cells timed one by one.
QString timedTotalAnimationLine(const std::vector<double>& durationsMs);

} // namespace tavrel
