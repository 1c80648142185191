#pragma once

#include "imaging/grid_guess/axis_guess.h"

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
    /// The margin after the cells is as wide as the one before them.
    bool evenMargins = false;
};

/// From the count of content pixels per line along an axis: the pitch at which the lines fold
/// into exactly one run of phases empty in every cell, cutting the content into at least
/// minCells cells of at least minSize lines, none of them empty, that fit inside the axis. The
/// cells' edges must show: content reaches them in more cells than the two that bound the fold, or
/// the margins before and after the cells are as wide. Of several such pitches (sparse content
/// leaves room for a few) the one whose cells' edges hold content most often, then the one with
/// even margins, then the smallest; nothing when a neighbouring pitch folds as well as it, or when
/// none folds.
std::optional<GapFold> foldGaps(const std::vector<int>& counts, int minSize, int minCells);

/// Cells parted by gaps that stay empty in every cell, where the content is too sparse or too
/// unlike from cell to cell to repeat: in place of a single cell, or of gapped cells whose pitch
/// lets the gaps drift from cell to cell. found holds the cells the other evidence shows;
/// nothing where they stand.
std::optional<AxisGuess> foldedAxis(const std::vector<int>& counts, const AxisGuess& found);

} // namespace tavrel
