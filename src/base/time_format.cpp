/*
 * Converts microsecond time points to and from local ISO 8601 text, file-name stamps and
 * millisecond ids. formatLocalIso splits the count into whole milliseconds for QDateTime and a
 * leftover of 0 to 999 microseconds, which it appends as three extra digits. parseLocalIso
 * reverses this by padding the fraction to six digits and adding it to the millisecond count
 * QDateTime resolves.
 */
#include "base/time_format.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tavrel {

namespace {
std::int64_t microsSinceEpoch(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}
} // namespace

TimePoint currentTime() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

QString formatLocalIso(TimePoint t) {
    const std::int64_t us = microsSinceEpoch(t);
    // Floor division so times before the epoch keep a positive fraction.
    std::int64_t ms = us / 1000;
    std::int64_t rest = us % 1000;
    // For -1500 microseconds, C++ division gives ms -1 and rest -500; the correction makes ms -2
    // and rest 500, and -2 ms plus 500 us is still -1500.
    if (rest < 0) {
        rest += 1000;
        ms -= 1;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // A whole-millisecond time prints with exactly three fractional digits, which is the form
    // parseLocalIso also accepts.
    if (rest != 0) {
        text += QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
    }
    return text;
}

QString fileNameTimestamp(TimePoint t) {
    return formatLocalIso(t).replace(QLatin1Char(':'), QLatin1Char('-'));
}

QString millisecondsId(TimePoint t) {
    return QString::number(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

std::optional<TimePoint> parseLocalIso(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A missing seconds group captures an empty string, and toInt gives 0 for it.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QDateTime local(date, time, Qt::LocalTime);
    QString fraction = m.captured(7);
    std::int64_t us = 0;
    if (!fraction.isEmpty()) {
        // The fraction is padded on the right, so ".5" becomes 500000 microseconds and ".123"
        // becomes 123000.
        us = fraction.leftJustified(6, QLatin1Char('0')).toLongLong();
    }
    return TimePoint(std::chrono::microseconds(local.toMSecsSinceEpoch() * 1000 + us));
}

} // namespace tavrel
