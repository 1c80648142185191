/*
 * Turns frame durations into GIF delays in hundredths of a second. Each delay is the rounded
 * running total minus what was already written, rather than each frame rounded alone.
 */
#include "model/gif_delays.h"

#include "base/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavrel {

std::vector<int> gifDelaysFromDurations(const std::vector<double>& durationsMs) {
    std::vector<int> delays;
    delays.reserve(durationsMs.size());
    double trueTotal = 0; // hundredths
    std::int64_t written = 0;
    for (const double ms : durationsMs) {
        if (std::isfinite(ms) && ms > 0) {
            trueTotal += ms / 10.0;
        }
        // Three frames of 33.3 ms give running totals of 3.33, 6.66 and 9.99, which round to 3, 7
        // and 10. That gives delays of 3, 4 and 3 when kMinTimedGifDelay is at most 3.
        const std::int64_t due = roundHalfAway(trueTotal) - written;
        const int delay = static_cast<int>(std::clamp<std::int64_t>(due, kMinTimedGifDelay, 65535));
        delays.push_back(delay);
        written += delay;
    }
    return delays;
}

} // namespace tavrel
