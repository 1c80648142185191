#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace tavrel {

/// A point in time to the microsecond. The clock's own nanosecond type ends in 2262; this one
/// holds every date of a four-digit year.
using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

/// The machine's clock now.
TimePoint currentTime();

/// Local ISO 8601 without a zone: "2026-12-16T06:45:12.123", with three more digits
/// ("...12.123456") only when the microseconds are not zero.
QString formatLocalIso(TimePoint t);

/// The same text with every ":" replaced by "-", for file names.
QString fileNameTimestamp(TimePoint t);

/// Milliseconds since the epoch, in decimal: the id of a new preset or sequence.
QString millisecondsId(TimePoint t);

/// Parses what formatLocalIso writes (and the forms without fraction or with one to six
/// fractional digits); nothing when the text is not such a time.
std::optional<TimePoint> parseLocalIso(const QString& text);

} // namespace tavrel
