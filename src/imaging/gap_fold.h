#pragma once

#include <optional>
#include <vector>

namespace tavrel {

/// Cells parted by gaps of background at one pitch, found by folding the lines of an axis onto
/// that pitch: the gaps stay empty in every cell while the cells' own lines hold content in at
/// least one of them.
struct GapFold {
    int pitch = 0;
    int gap = 0;
    int offset = 0;
    int count = 0;
};

/// From the count of content pixels per line along an axis: the pitch at which the lines fold
/// into exactly one run of phases empty in every cell, cutting the content into at least
/// minCells cells of at least minSize lines that fit inside the axis. Of several such pitches
/// (sparse content leaves room for a few) the one whose cells' first and last lines hold content
/// most often, then the one with margins as wide before the cells as after them, then the
/// smallest. Nothing when no pitch folds so.
std::optional<GapFold> foldGaps(const std::vector<int>& counts, int minSize, int minCells);

} // namespace tavrel
