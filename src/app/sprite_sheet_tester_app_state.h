#pragma once

#include <QColor>
#include <QObject>

#include <cstdint>
#include <optional>

namespace tavrel {

class PreferenceStore;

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

/// The shell's theme settings.
class SpriteSheetTesterAppState : public QObject {
    Q_OBJECT
public:
    explicit SpriteSheetTesterAppState(PreferenceStore* preferences, QObject* parent = nullptr);

    AppThemeMode themeMode() const { return m_themeMode; }
    QColor primaryColor() const { return m_primaryColor; }
    Swatch swatch() const { return swatchFor(m_primaryColor); }

    /// Reads "theme_mode" and "primary_color" and applies both in one change. Without a
    /// preference store the current values stay.
    void loadTheme();

signals:
    void changed();

private:
    PreferenceStore* m_preferences;
    AppThemeMode m_themeMode = AppThemeMode::Light;
    QColor m_primaryColor = QColor::fromRgba(0xFF2196F3);
};

} // namespace tavrel
