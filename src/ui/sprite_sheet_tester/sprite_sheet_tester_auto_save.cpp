// Switching auto-save on and off while the program runs.
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

namespace tavrel {

void SpriteSheetTesterScreenState::stopAutoSave() {
    if (m_autoSaveTimer == nullptr) {
        return;
    }
    delete m_autoSaveTimer;
    m_autoSaveTimer = nullptr;
    emit changed();
}

void SpriteSheetTesterScreenState::followAutoSaveSetting() {
    if (m_autoSaveEnabled && m_autoSaveTimer == nullptr) {
        startAutoSave();
    } else if (!m_autoSaveEnabled && m_autoSaveTimer != nullptr) {
        stopAutoSave();
    }
}

void SpriteSheetTesterScreenState::setAutoSaveEnabled(bool enabled) {
    m_autoSaveEnabled = enabled;
    followAutoSaveSetting();
    // Also when the timer already matched: the "Save" and "Reload" actions follow the field.
    emit changed();
}

} // namespace tavrel
