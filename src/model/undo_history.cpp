/*
 * Keeps undo and redo stacks of app state snapshots. record pushes a snapshot unless it matches
 * the top one, caps the stack and drops the redo branch. undo and redo move the top entry between
 * the stacks and return the state that is now current. gridOf and setGridOf copy the eight grid
 * fields between a state and a grid, and resetValues gives the grid values for a reset.
 */
#include "model/undo_history.h"

namespace tavrel {

namespace {

bool sameTimingList(const FrameTimingList& a, const FrameTimingList& b) {
    // Identical handles, including two empty ones, need no element check.
    if (a == b) {
        return true;
    }
    if (!a || !b || a->size() != b->size()) {
        return false;
    }
    for (std::size_t i = 0; i < a->size(); ++i) {
        const auto& x = (*a)[i];
        const auto& y = (*b)[i];
        // Two elements match when they compare equal directly, or when both are set and hold equal
        // values.
        if (x != y && (!x || !y || !(*x == *y))) {
            return false;
        }
    }
    return true;
}

bool sameTimings(const SequenceTimings& a, const SequenceTimings& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // The entries are walked pair by pair in iteration order, so the same keys must come in the
    // same order to match.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !sameTimingList(i->second, j->second)) {
            return false;
        }
    }
    return true;
}

} // namespace

GridParams gridOf(const AppState& s) {
    GridParams g;
    g.frameWidth = s.frameWidth;
    g.frameHeight = s.frameHeight;
    g.sheetOffsetX = s.sheetOffsetX;
    g.sheetOffsetY = s.sheetOffsetY;
    g.horizontalSpacing = s.horizontalSpacing;
    g.verticalSpacing = s.verticalSpacing;
    g.columns = s.columns;
    g.rows = s.rows;
    return g;
}

void setGridOf(AppState& s, const GridParams& g) {
    s.frameWidth = g.frameWidth;
    s.frameHeight = g.frameHeight;
    s.sheetOffsetX = g.sheetOffsetX;
    s.sheetOffsetY = g.sheetOffsetY;
    s.horizontalSpacing = g.horizontalSpacing;
    s.verticalSpacing = g.verticalSpacing;
    s.columns = g.columns;
    s.rows = g.rows;
}

bool sameSnapshot(const AppState& a, const AppState& b) {
    // The cells follow from the grid (restoring an entry recomputes them), so two entries
    // that differ only in a cell list not yet computed, as at start-up, are the same state.
    return gridOf(a) == gridOf(b) && a.imageScale == b.imageScale && a.sequences == b.sequences &&
           sameTimings(a.sequenceTimings, b.sequenceTimings);
}

bool UndoHistory::record(const AppState& state) {
    if (!m_undo.empty() && sameSnapshot(m_undo.back(), state)) {
        return false;
    }
    m_undo.push_back(state);
    if (m_undo.size() > kMaxEntries) {
        m_undo.erase(m_undo.begin());
    }
    // A new state starts a new branch, so states undone before it can no longer be redone.
    m_redo.clear();
    return true;
}

std::optional<AppState> UndoHistory::undo() {
    if (!canUndo()) {
        return std::nullopt;
    }
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    return m_undo.back();
}

std::optional<AppState> UndoHistory::redo() {
    if (!canRedo()) {
        return std::nullopt;
    }
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return m_undo.back();
}

ResetValues resetValues(std::optional<QSize> shownImageSize) {
    ResetValues r;
    if (shownImageSize) {
        // Integer division truncates before the conversion: a 200x130 image gives 66 by 32.
        r.grid.frameWidth = static_cast<double>(shownImageSize->width() / 3);
        r.grid.frameHeight = static_cast<double>(shownImageSize->height() / 4);
    }
    return r;
}

} // namespace tavrel
