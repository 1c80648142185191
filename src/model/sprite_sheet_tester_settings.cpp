/*
 * Converts stored setting values into the values in use: GIF scale choices, factors and labels,
 * theme modes and colours.
 */
#include "model/sprite_sheet_tester_settings.h"

#include <algorithm>

namespace tavrel {

std::vector<std::int64_t> gifScaleChoices(bool wholeOnly) {
    std::vector<std::int64_t> out;
    for (std::int64_t p = 100; p <= 800; p += wholeOnly ? 100 : 50) {
        out.push_back(p);
    }
    return out;
}

double gifScaleFactor(std::int64_t percent, bool wholeOnly) {
    const std::int64_t p = std::clamp<std::int64_t>(percent, 100, 800);
    // Integer division rounds to the nearest whole factor with halves up: 150 gives 2 and 149
    // gives 1.
    return wholeOnly ? static_cast<double>((p + 50) / 100) : static_cast<double>(p) / 100.0;
}

QString gifScaleLabel(std::int64_t percent) {
    return QString::number(static_cast<double>(percent) / 100.0) + QLatin1Char('x');
}

ThemeMode themeModeFromStored(std::int64_t stored) {
    if (stored <= 0) {
        return ThemeMode::System;
    }
    if (stored >= 2) {
        return ThemeMode::Dark;
    }
    return ThemeMode::Light;
}

std::uint32_t colorFromStored(std::int64_t stored) {
    // Going through 64 bits and masking keeps only the low 32 bits, so -1 gives 0xFFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(stored) & 0xFFFFFFFFu);
}

} // namespace tavrel
