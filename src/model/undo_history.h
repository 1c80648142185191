#pragma once

#include "model/app_state.h"
#include "model/frame_grid.h"

#include <QSize>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrel {

/// Whether two snapshots hold the same grid, scale, sequences and timings (timing lists
/// compared by content). The cells are not compared: they follow from the grid.
bool sameSnapshot(const AppState& a, const AppState& b);

/// The grid values of a snapshot.
GridParams gridOf(const AppState& state);
/// Writes the eight grid numbers into a history entry.
void setGridOf(AppState& state, const GridParams& grid);

/// The history of the grid, the cells, the sequences and their timings.
///
/// The newest entry is always the state on screen: the sprite sheet tester records an entry after
/// each completed change (a slider drag once, when it ends; an image load, a detection, a preset,
/// a reset or a restored auto-save once they are applied) and after its start-up. Undo and
/// redo then move exactly one change per step.
class UndoHistory {
public:
    static constexpr std::size_t kMaxEntries = 50;

    /// Records the state now on screen and empties the redo side. An entry equal to the
    /// newest is not recorded (false). The oldest entry is dropped beyond kMaxEntries.
    bool record(const AppState& state);

    /// "Undo" is enabled: there is a state before the one on screen.
    bool canUndo() const { return m_undo.size() >= 2; }
    /// "Redo" is enabled.
    bool canRedo() const { return !m_redo.empty(); }

    /// Steps back one change; the state to restore, or nothing when there is none.
    std::optional<AppState> undo();
    /// Steps forward one change; the state to restore, or nothing when there is none.
    std::optional<AppState> redo();

    /// The state on screen as last recorded, or null before the first record.
    const AppState* current() const { return m_undo.empty() ? nullptr : &m_undo.back(); }
    std::size_t undoSize() const { return m_undo.size(); }
    std::size_t redoSize() const { return m_redo.size(); }
    /// The entries, oldest first; back() is on screen.
    const std::vector<AppState>& undoEntries() const { return m_undo; }
    /// The undone entries; back() is the next to redo.
    const std::vector<AppState>& redoEntries() const { return m_redo; }

private:
    std::vector<AppState> m_undo; // oldest first; back() is on screen
    std::vector<AppState> m_redo; // back() is the next to redo
};

inline const QString kResetMessage = QStringLiteral("Parameters reset to defaults");
inline constexpr int kResetMessageMs = 2000;

/// What "Reset to Defaults" sets.
struct ResetValues {
    GridParams grid;
    double fps = 10.0;
    double imageScale = 1.0;
};

/// The start values; with an image, the cells are floor(width / 3) by floor(height / 4) of
/// `shownImageSize`, the size the image has once shown at the reset scale of 1.0 (that is,
/// the decoded image's size, since the shown image follows the reset scale). The resize
/// inputs go back to none as well.
ResetValues resetValues(std::optional<QSize> shownImageSize);

} // namespace tavrel
