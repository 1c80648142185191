/*
 * Maps each of the four swatches to its primary ARGB shade and back, and turns the stored
 * theme-mode and primary-colour values into an AppThemeMode and a QColor.
 */
#include "ui/common/swatch.h"

#include <algorithm>

namespace tavrel {

QColor swatchColor(Swatch swatch) {
    switch (swatch) {
    case Swatch::Purple:
        return QColor::fromRgba(0xFF9C27B0);
    case Swatch::Green:
        return QColor::fromRgba(0xFF4CAF50);
    case Swatch::Orange:
        return QColor::fromRgba(0xFFFF9800);
    case Swatch::Blue:
        // Blue shares the final return, which also answers any value outside the four.
        break;
    }
    return QColor::fromRgba(0xFF2196F3);
}

Swatch swatchFor(const QColor& color) {
    for (const Swatch s : {Swatch::Blue, Swatch::Purple, Swatch::Green, Swatch::Orange}) {
        // The match is exact, alpha included, so any other colour falls back to blue.
        if (swatchColor(s).rgba() == color.rgba()) {
            return s;
        }
    }
    return Swatch::Blue;
}

AppThemeMode themeModeFromStored(std::optional<std::int64_t> stored) {
    // Absent reads as 0 (System); e.g. 7 clamps to 2 (Dark) and -3 to 0 (System).
    switch (std::clamp<std::int64_t>(stored.value_or(0), 0, 2)) {
    case 1:
        return AppThemeMode::Light;
    case 2:
        return AppThemeMode::Dark;
    default:
        return AppThemeMode::System;
    }
}

QColor primaryColorFromStored(std::optional<std::int64_t> stored) {
    // Masking keeps the low 32 bits, e.g. 0x1FF4CAF50 gives 0xFF4CAF50, and -1 gives opaque white.
    const auto value = static_cast<std::uint64_t>(stored.value_or(0xFF2196F3));
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFu));
}

} // namespace tavrel
