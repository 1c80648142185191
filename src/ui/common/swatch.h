#pragma once

#include <QColor>

#include <cstdint>
#include <optional>

namespace tavrel {

/// The theme's light/dark choice.
enum class AppThemeMode { System, Light, Dark };

/// The four offered primary swatches, known by the ARGB value of their primary shade.
enum class Swatch { Blue, Purple, Green, Orange };

/// The primary shade of a swatch.
QColor swatchColor(Swatch swatch);
/// The swatch whose primary shade equals the colour (blue, purple, green, orange are tried in
/// that order); blue when none does.
Swatch swatchFor(const QColor& color);
/// A stored "theme_mode": absent is system; other values are clamped to 0..2.
AppThemeMode themeModeFromStored(std::optional<std::int64_t> stored);
/// A stored "primary_color": the low 32 bits as ARGB; absent is the blue swatch.
QColor primaryColorFromStored(std::optional<std::int64_t> stored);

} // namespace tavrel
