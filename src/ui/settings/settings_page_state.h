#pragma once

#include "model/sprite_sheet_tester_settings.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tavrel {

class PreferenceStore;

/// The settings page's own copy of the nine settings it shares with the sprite sheet tester. Every
/// change is written to the preference store at once; the sprite sheet tester and the shell read
/// the store again when the page closes.
class SettingsPageState : public QObject {
    Q_OBJECT
public:
    /// The colours offered, in the order they are shown.
    struct ColorChoice {
        std::uint32_t argb;
        QString label;
    };
    static const std::vector<ColorChoice>& colorChoices();
    /// The code-export languages offered, in the order they are shown.
    static const QStringList& exportLanguages();

    /// Starts with the start values; call loadPreferences to show the stored ones.
    explicit SettingsPageState(PreferenceStore* preferences, QObject* parent = nullptr);

    ThemeMode themeMode() const { return m_settings.themeMode; }
    /// 32-bit ARGB.
    std::uint32_t primaryColor() const { return m_settings.primaryColor; }
    const QString& exportLanguage() const { return m_settings.exportLanguage; }
    bool autoDetectEnabled() const { return m_settings.autoDetectEnabled; }
    bool autoSaveEnabled() const { return m_settings.autoSaveEnabled; }
    const QString& gifExportFormat() const { return m_settings.gifExportFormat; }
    bool gifLooped() const { return m_settings.gifLooped; }
    bool gifCorrectPixelScaling() const { return m_settings.gifCorrectPixelScaling; }
    bool gifNoBlur() const { return m_settings.gifNoBlur; }
    bool gifTransparentBackground() const { return m_settings.gifTransparentBackground; }
    std::int64_t gifScalePercent() const { return m_settings.gifScalePercent; }

    /// Reads the nine keys and shows them.
    void loadPreferences();
    /// Writes the nine keys from the fields; a failure is only logged.
    void savePreferences();

    // Each setter changes its field, redraws and stores all nine keys.
    void setThemeMode(ThemeMode mode);
    void setPrimaryColor(std::uint32_t argb);
    void setExportLanguage(const QString& language);
    void setGifExportFormat(const QString& format);
    void setGifLooped(bool on);
    void setGifCorrectPixelScaling(bool on);
    void setGifNoBlur(bool on);
    void setGifTransparentBackground(bool on);
    /// 100 to 800; other values are kept within that.
    void setGifScalePercent(std::int64_t percent);
    void setAutoDetectEnabled(bool on);
    void setAutoSaveEnabled(bool on);

signals:
    void changed();
    /// "Enable Auto-Save" was switched by the user.
    void autoSaveSwitched(bool enabled);

private:
    template <class T> void update(T SpriteSheetTesterSettings::*field, const T& value);

    PreferenceStore* m_preferences;
    /// Only the nine shared fields are used.
    SpriteSheetTesterSettings m_settings;
};

} // namespace tavrel
