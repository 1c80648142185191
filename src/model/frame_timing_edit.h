#pragma once

#include "model/frame_timing.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tavrel {

/// The easing names offered for a frame, in the order shown.
const QStringList& easingTypes();

/// The timeline colour (ARGB) of an easing name; light grey for a name not offered.
std::uint32_t getEasingColor(const QString& easingType);

/// The longest duration accepted: one hour. Longer ones only overflow the total.
inline constexpr double kMaxFrameDurationMs = 3'600'000.0;

/// A typed duration: a decimal number (sign, fraction and exponent allowed, blanks around it
/// ignored) that is finite, above 0 and at most one hour; nothing otherwise.
std::optional<double> parseDurationText(const QString& text);

/// A duration as its field shows it: rounded to a whole number, halves away from zero.
QString durationText(double durationMs);

/// The timeline weight of a duration: hundredths of a millisecond, rounded; never below 0.
std::int64_t timelineWeight(double durationMs);

/// The three summary lines of a timing list: total, frame count and average.
QStringList timingSummaryLines(const std::vector<FrameTimingPtr>& timings);

} // namespace tavrel
