/*
 * Tests local-time ISO formatting and parsing. The fraction shows milliseconds unless the
 * microseconds part is nonzero, and file-name stamps use hyphens instead of colons. Parsing
 * reverses formatting across years 0001 to 9999, and millisecond ids drop the sub-millisecond
 * part.
 */
#include "base/time_format.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace tavrel {
namespace {

// Builds a TimePoint from local calendar fields, adding us microseconds on top of the whole-second
// millisecond count.
TimePoint localTime(int y, int mo, int d, int h, int mi, int s, int us) {
    const QDateTime dt(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
    return TimePoint(std::chrono::microseconds(dt.toMSecsSinceEpoch() * 1000 + us));
}

TEST(TimeFormat, MicrosecondsOnlyWhenNotZero) {
    EXPECT_EQ(formatLocalIso(localTime(2026, 12, 16, 6, 5, 4, 123000)),
              QStringLiteral("2026-12-16T06:05:04.123"));
    EXPECT_EQ(formatLocalIso(localTime(2026, 12, 16, 6, 5, 4, 123456)),
              QStringLiteral("2026-12-16T06:05:04.123456"));
    // A zero fraction still prints .000 rather than nothing.
    EXPECT_EQ(formatLocalIso(localTime(2026, 1, 2, 3, 4, 5, 0)),
              QStringLiteral("2026-01-02T03:04:05.000"));
    EXPECT_EQ(fileNameTimestamp(localTime(2026, 1, 2, 3, 4, 5, 7)),
              QStringLiteral("2026-01-02T03-04-05.000007"));
}

TEST(TimeFormat, ParsesWhatItWrites) {
    for (int us : {0, 1, 123000, 999999}) {
        const TimePoint t = localTime(2025, 6, 30, 23, 59, 58, us);
        const auto back = parseLocalIso(formatLocalIso(t));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, t);
    }
    EXPECT_FALSE(parseLocalIso(QStringLiteral("yesterday")).has_value());
    EXPECT_FALSE(parseLocalIso(QStringLiteral("2025-13-01T00:00:00")).has_value());
}

TEST(TimeFormat, WholeRangeOfFourDigitYearsRoundTrips) {
    for (const char* text : {"9999-12-31T23:59:59.999999", "2262-04-12T00:00:00.000",
                             "1677-09-21T00:00:00.001", "0001-01-01T00:00:00.000"}) {
        const auto t = parseLocalIso(QString::fromLatin1(text));
        ASSERT_TRUE(t.has_value()) << text;
        EXPECT_EQ(formatLocalIso(*t), QString::fromLatin1(text));
    }
    // Parsed times must also order like the calendar across the range.
    EXPECT_LT(*parseLocalIso(QStringLiteral("2026-01-01T00:00:00")),
              *parseLocalIso(QStringLiteral("9999-12-31T00:00:00")));
}

TEST(TimeFormat, MillisecondIds) {
    // 123999 microseconds are cut to 123 milliseconds, not rounded up to 124.
    EXPECT_EQ(millisecondsId(TimePoint(std::chrono::microseconds(1'700'000'000'123'999))),
              QStringLiteral("1700000000123"));
}

} // namespace
} // namespace tavrel
