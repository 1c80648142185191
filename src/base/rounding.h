#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tavrel {

/// A double shown or stored as an integer: truncated toward zero (33.9 gives 33).
/// Values outside the 64-bit range saturate; NaN gives 0.
inline std::int64_t truncToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (v <= lo) {
        return std::numeric_limits<std::int64_t>::min();
    }
    if (v >= hi) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(std::trunc(v));
}

/// Nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3). Finite values
/// outside the 64-bit range saturate; infinities and NaN give 0.
inline std::int64_t roundHalfAway(double v) {
    if (!std::isfinite(v)) {
        return 0;
    }
    return truncToInt(std::round(v));
}

} // namespace tavrel
