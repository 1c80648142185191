/*
 * Holds the theme mode and primary colour from the preference store, re-read on each loadTheme
 * with a single changed signal after both are set.
 */
#include "app/sprite_sheet_tester_app_state.h"

#include "platform/preference_store.h"

namespace tavrel {

SpriteSheetTesterAppState::SpriteSheetTesterAppState(PreferenceStore* preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    loadTheme();
}

void SpriteSheetTesterAppState::loadTheme() {
    // Without a store, the defaults stay and no signal goes out.
    if (m_preferences == nullptr) {
        return;
    }
    m_themeMode = themeModeFromStored(m_preferences->getInt(QStringLiteral("theme_mode")));
    m_primaryColor = primaryColorFromStored(m_preferences->getInt(QStringLiteral("primary_color")));
    emit changed();
}

} // namespace tavrel
