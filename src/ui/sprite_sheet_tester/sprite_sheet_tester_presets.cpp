// The presets: named grids kept in the preference store. Every change is made to the list as
// stored, so that a preset another window saved is never dropped by this one.
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "platform/message_sink.h"
#include "platform/preset_store.h"

#include <QPointer>

namespace tavrel {

void SpriteSheetTesterScreenState::loadPresets() {
    if (m_services.preferences == nullptr) {
        return;
    }
    m_presetList = tavrel::loadPresets(*m_services.preferences);
    if (std::vector<SpriteSheetPreset> presets = m_presetList.presets(); presets != m_presets) {
        m_presets = std::move(presets);
        emit changed();
    }
}

bool SpriteSheetTesterScreenState::changePresets(const std::function<void(PresetList&)>& edit) {
    if (m_services.preferences == nullptr) {
        edit(m_presetList);
        m_presets = m_presetList.presets();
        emit changed();
        showMessage(QStringLiteral("Failed to save presets: no preference store is available"));
        return false;
    }
    const Status written = updatePresets(*m_services.preferences, m_presetList, edit);
    m_presets = m_presetList.presets();
    emit changed();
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
    if (changePresets([&](PresetList& list) { list.append(std::move(preset).value()); })) {
        showMessage(kPresetSavedMessage);
    }
}

void SpriteSheetTesterScreenState::loadPreset(const SpriteSheetPreset& preset) {
    m_dragging = false;
    m_grid = preset.grid();
    recalculateInPlace();
    savePreferences();
    recordChange();
    changePresets([&](PresetList& list) { list.markUsed(preset.id, now()); });
}

void SpriteSheetTesterScreenState::deletePreset(const QString& id) {
    std::vector<PresetList::Removed> removed;
    if (!changePresets([&](PresetList& list) { removed = list.takeById(id); }) || removed.empty() ||
        m_services.messages == nullptr) {
        return;
    }
    // One click deletes, so the message offers the way back, and stays long enough to use it.
    Message message;
    message.text = kPresetDeletedMessage;
    message.durationMs = kUndoMessageMs;
    message.actionLabel = QStringLiteral("Undo");
    message.action = [self = QPointer(this), removed]() {
        if (self) {
            self->changePresets([&](PresetList& list) { list.putBack(removed); });
        }
    };
    m_services.messages->show(message);
}

} // namespace tavrel
