/*
 * Keeps the settings page's working copy of the settings it shares with the sprite sheet tester
 * and mirrors that copy to a preference store. loadPreferences fills the copy from the store and
 * emits changed. Every setter goes through update, which writes one field, emits changed and then
 * saves all shared keys. With a null store, loading and saving do nothing, so setters still change
 * the copy and notify listeners but store nothing.
 */
#include "ui/settings/settings_page_state.h"

#include <algorithm>

#include "base/log.h"
#include "model/export_text.h"
#include "platform/sprite_sheet_tester_preferences.h"

namespace tavrel {

const std::vector<SettingsPageState::ColorChoice>& SettingsPageState::colorChoices() {
    static const std::vector<ColorChoice> choices{
        {0xFF2196F3u, QStringLiteral("Blue")},
        {0xFF9C27B0u, QStringLiteral("Purple")},
        {0xFF4CAF50u, QStringLiteral("Green")},
        {0xFFFF9800u, QStringLiteral("Orange")},
    };
    return choices;
}

const QStringList& SettingsPageState::exportLanguages() {
    // Qualified so the call reaches the namespace-level list; unqualified, lookup inside the class
    // would find this static member and call itself.
    return tavrel::exportLanguages();
}

SettingsPageState::SettingsPageState(PreferenceStore* preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {}

void SettingsPageState::loadPreferences() {
    if (m_preferences == nullptr) {
        return;
    }
    loadSharedSettings(*m_preferences, m_settings);
    emit changed();
}

void SettingsPageState::savePreferences() {
    if (m_preferences == nullptr) {
        return;
    }
    const Status written = saveSharedSettings(*m_preferences, m_settings);
    // A failed save is only logged: the in-memory value stays changed, so the page and the store
    // can differ until a later save succeeds.
    if (!written) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to save preferences: ") + written.error();
    }
}

template <class T>
void SettingsPageState::update(T SpriteSheetTesterSettings::*field, const T& value) {
    // The field is written before changed is emitted so listeners read the new value, and before
    // saving so the store gets it; there is no equality check, so setting the same value still
    // notifies and saves.
    m_settings.*field = value;
    emit changed();
    savePreferences();
}

void SettingsPageState::setThemeMode(ThemeMode mode) {
    update(&SpriteSheetTesterSettings::themeMode, mode);
}

void SettingsPageState::setPrimaryColor(std::uint32_t argb) {
    update(&SpriteSheetTesterSettings::primaryColor, argb);
}

void SettingsPageState::setExportLanguage(const QString& language) {
    update(&SpriteSheetTesterSettings::exportLanguage, language);
}

void SettingsPageState::setGifExportFormat(const QString& format) {
    update(&SpriteSheetTesterSettings::gifExportFormat, format);
}

void SettingsPageState::setGifLooped(bool on) {
    update(&SpriteSheetTesterSettings::gifLooped, on);
}

void SettingsPageState::setGifCorrectPixelScaling(bool on) {
    update(&SpriteSheetTesterSettings::gifCorrectPixelScaling, on);
}

void SettingsPageState::setGifNoBlur(bool on) {
    update(&SpriteSheetTesterSettings::gifNoBlur, on);
}

void SettingsPageState::setGifTransparentBackground(bool on) {
    update(&SpriteSheetTesterSettings::gifTransparentBackground, on);
}

void SettingsPageState::setGifScalePercent(std::int64_t percent) {
    // For example 50 becomes 100, 1000 becomes 800 and 250 is kept.
    update(&SpriteSheetTesterSettings::gifScalePercent,
           std::clamp<std::int64_t>(percent, 100, 800));
}

void SettingsPageState::setAutoDetectEnabled(bool on) {
    update(&SpriteSheetTesterSettings::autoDetectEnabled, on);
}

void SettingsPageState::setAutoSaveEnabled(bool on) {
    update(&SpriteSheetTesterSettings::autoSaveEnabled, on);
    // Sent after update, so the new value has already been handed to the store when listeners hear
    // of it.
    emit autoSaveSwitched(on);
}

} // namespace tavrel
