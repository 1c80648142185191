#pragma once

#include "ui/common/swatch.h"

#include <QColor>
#include <QObject>

namespace tavrel {

class PreferenceStore;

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
