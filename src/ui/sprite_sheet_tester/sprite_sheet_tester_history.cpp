// Undo and redo: one snapshot of the sprite sheet tester per user change, and the reset to
// defaults.
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <algorithm>

namespace tavrel {

AppState SpriteSheetTesterScreenState::snapshot() const {
    AppState s;
    setGridOf(s, m_grid);
    s.imageScale = m_imageScale;
    s.frames = m_frames;
    s.sequences = m_sequences;
    s.sequenceTimings = m_sequenceTimings;
    return s;
}

void SpriteSheetTesterScreenState::recordChange() {
    if (!m_dragging) {
        m_history.record(snapshot());
    }
}

void SpriteSheetTesterScreenState::saveCurrentState() {
    recordChange();
    emit changed();
}

void SpriteSheetTesterScreenState::restoreState(const AppState& state) {
    m_grid = gridOf(state);
    m_imageScale = state.imageScale;
    m_sequences = state.sequences;
    m_sequenceTimings = state.sequenceTimings;
    recalculateInPlace();
    rescaleShownImage(false);
    savePreferences(); // the counts on screen are the stored ones
}

void SpriteSheetTesterScreenState::undo() {
    m_dragging = false;
    const auto entry = m_history.undo();
    if (entry) {
        restoreState(*entry);
    }
    emit changed();
    if (entry) {
        emit historyRestored();
    }
}

void SpriteSheetTesterScreenState::redo() {
    m_dragging = false;
    const auto entry = m_history.redo();
    if (entry) {
        restoreState(*entry);
    }
    emit changed();
    if (entry) {
        emit historyRestored();
    }
}

void SpriteSheetTesterScreenState::resetToDefaults() {
    const std::optional<QSize> size =
        m_image.isNull() ? std::nullopt : std::optional<QSize>(m_decodedImage.size());
    const ResetValues values = resetValues(size);
    m_grid = values.grid;
    // As on loading: a sheet narrower than 3 or shorter than 4 pixels still gets 1-pixel cells.
    m_grid.frameWidth = std::max(1.0, m_grid.frameWidth);
    m_grid.frameHeight = std::max(1.0, m_grid.frameHeight);
    m_fps = values.fps;
    m_imageScale = values.imageScale;
    m_resizeWidth.reset();
    m_resizeHeight.reset();
    recalculateInPlace();
    rescaleShownImage(false);
    savePreferences();
    recordChange();
    emit changed();
    showMessage(kResetMessage, kResetMessageMs);
}

} // namespace tavrel
