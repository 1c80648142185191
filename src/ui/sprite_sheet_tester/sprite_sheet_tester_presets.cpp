// The presets: named grids kept in the preference store.
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "platform/preset_store.h"

namespace tavrel {

void SpriteSheetTesterScreenState::loadPresets() {
    if (m_services.preferences == nullptr) {
        return;
    }
    m_presetList = tavrel::loadPresets(*m_services.preferences);
    m_presets = m_presetList.presets();
    emit changed();
}

bool SpriteSheetTesterScreenState::savePresets() {
    if (m_services.preferences == nullptr) {
        showMessage(QStringLiteral("Failed to save presets: no preference store is available"));
        return false;
    }
    const Status written = tavrel::savePresets(*m_services.preferences, m_presetList);
    if (!written) {
        showMessage(QStringLiteral("Failed to save presets: ") + written.error());
        return false;
    }
    return true;
}

void SpriteSheetTesterScreenState::saveAsPreset(const QString& name) {
    auto preset = makePreset(name, m_grid, now());
    if (!preset) {
        emit changed();
        return;
    }
    m_presetList.append(std::move(preset).value());
    m_presets = m_presetList.presets();
    emit changed();
    if (savePresets()) {
        showMessage(kPresetSavedMessage);
    }
}

void SpriteSheetTesterScreenState::loadPreset(const SpriteSheetPreset& preset) {
    m_dragging = false;
    m_grid = preset.grid();
    recalculateInPlace();
    savePreferences();
    recordChange();
    if (m_presetList.markUsed(preset.id, now())) {
        m_presets = m_presetList.presets();
        savePresets();
    }
    emit changed();
}

void SpriteSheetTesterScreenState::deletePreset(const QString& id) {
    const int removed = m_presetList.removeById(id);
    m_presets = m_presetList.presets();
    emit changed();
    if (removed > 0 && savePresets()) {
        showMessage(kPresetDeletedMessage);
    }
}

} // namespace tavrel
