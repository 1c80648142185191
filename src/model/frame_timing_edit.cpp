/*
 * Holds the timing editor's helpers: the offered easing names and their colours, parsing and
 * showing typed durations, timeline weights and the summary lines of a timing list.
 */
#include "model/frame_timing_edit.h"

#include "base/rounding.h"

#include <cmath>

namespace tavrel {

const QStringList& easingTypes() {
    static const QStringList names{
        QStringLiteral("linear"),    QStringLiteral("easeIn"), QStringLiteral("easeOut"),
        QStringLiteral("easeInOut"), QStringLiteral("bounce"), QStringLiteral("elastic"),
        QStringLiteral("back"),
    };
    return names;
}

std::uint32_t getEasingColor(const QString& easingType) {
    static const std::uint32_t colors[] = {0xFF90CAF9u, 0xFFA5D6A7u, 0xFFFFCC80u, 0xFFCE93D8u,
                                           0xFFEF9A9Au, 0xFFF48FB1u, 0xFF80CBC4u};
    // The colour table follows easingTypes() entry for entry, so the index found there picks the
    // colour. A name not in the list gives -1.
    const qsizetype index = easingTypes().indexOf(easingType);
    return index >= 0 ? colors[index] : 0xFFEEEEEEu;
}

std::optional<double> parseDurationText(const QString& text) {
    bool ok = false;
    // The C locale: "." is the decimal point and no group separators are taken.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0 || value > kMaxFrameDurationMs) {
        return std::nullopt;
    }
    return value;
}

QString durationText(double durationMs) {
    return QString::number(roundHalfAway(durationMs));
}

std::int64_t timelineWeight(double durationMs) {
    // Weights are hundredths of a millisecond so that fractional durations keep their share:
    // 12.345 ms gives 1234.5, rounded to 1235.
    const std::int64_t weight = roundHalfAway(durationMs * 100.0);
    return weight > 0 ? weight : 0;
}

QStringList timingSummaryLines(const std::vector<FrameTimingPtr>& timings) {
    double total = 0.0;
    for (const auto& t : timings) {
        // Every entry is dereferenced, so the list must hold no null pointers. An empty list gives
        // a total and an average of 0; durations of 100 and 150 give "250ms (0.25s)" and an
        // average of 125.
        total += t->durationMs;
    }
    const auto count = static_cast<qsizetype>(timings.size());
    const double average = count > 0 ? total / static_cast<double>(count) : 0.0;
    return {QStringLiteral("Total Duration: %1ms (%2s)")
                .arg(roundHalfAway(total))
                .arg(total / 1000.0, 0, 'f', 2),
            QStringLiteral("Frames: %1").arg(count),
            QStringLiteral("Average per frame: %1ms").arg(roundHalfAway(average))};
}

} // namespace tavrel
