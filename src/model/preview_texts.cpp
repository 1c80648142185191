/*
 * Turns preview and measurement numbers into display texts: one shared rounding helper fixes the
 * decimals and shows "-" for values that are not finite, and each line builder wraps its number in
 * fixed wording.
 */
#include "model/preview_texts.h"

#include <algorithm>
#include <numeric>

#include "base/rounding.h"

#include <cmath>

namespace tavrel {

QString fixedDecimals(double value, int decimals) {
    if (!std::isfinite(value)) {
        return QStringLiteral("-");
    }
    const double scale = std::pow(10.0, decimals);
    // Adding 0.5 before the floor rounds halves upward, negatives included: -2.5 with no decimals
    // gives -2.
    const double rounded = std::floor(value * scale + 0.5) / scale;
    return QString::number(rounded, 'f', decimals);
}

std::int64_t previewPeriodMs(double fps) {
    // The negated comparison makes a NaN rate give 0 as well.
    if (!(fps > 0)) {
        return 0;
    }
    return roundHalfAway(1000.0 / fps);
}

QString previewRateText(double fps) {
    return fixedDecimals(fps, 1) + QStringLiteral(" FPS");
}

QString previewCaption(std::int64_t position, std::int64_t count, std::int64_t cellIndex) {
    // Only the position is shifted to count from 1; the cell index is shown as given.
    return QStringLiteral("Frame %1 of %2 \u00B7 cell %3")
        .arg(position + 1)
        .arg(count)
        .arg(cellIndex);
}

QString currentFpsLine(double previewFps) {
    return QStringLiteral("Current: ") + fixedDecimals(previewFps, 1) + QStringLiteral(" FPS");
}

QString frameDurationLine(double fps) {
    const QString ms = fps > 0 ? fixedDecimals(1000.0 / fps, 0) : QStringLiteral("-");
    return QStringLiteral("Frame duration: ") + ms + QStringLiteral(" ms");
}

QString totalAnimationLine(std::int64_t cells, double fps) {
    const QString seconds =
        fps > 0 ? fixedDecimals(static_cast<double>(cells) * 1000.0 / fps / 1000.0, 2)
                : QStringLiteral("-");
    return QStringLiteral("Total animation time: ") + seconds + QStringLiteral("s");
}

QString timedFrameDurationLine(const std::vector<double>& durationsMs) {
    if (durationsMs.empty()) {
        return QStringLiteral("Frame duration: - ms");
    }
    const auto [low, high] = std::minmax_element(durationsMs.begin(), durationsMs.end());
    const QString lowText = fixedDecimals(*low, 0);
    const QString highText = fixedDecimals(*high, 0);
    return QStringLiteral("Frame duration: ") +
           (lowText == highText ? lowText : lowText + QLatin1Char('-') + highText) +
           QStringLiteral(" ms");
}

QString timedTotalAnimationLine(const std::vector<double>& durationsMs) {
    // An empty list sums to 0 and shows "0.00s".
    const double total = std::accumulate(durationsMs.begin(), durationsMs.end(), 0.0);
    return QStringLiteral("Total animation time: ") + fixedDecimals(total / 1000.0, 2) +
           QStringLiteral("s");
}

} // namespace tavrel
