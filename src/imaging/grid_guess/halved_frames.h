#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

#include <optional>

namespace tavrel {

/// What the cells along one axis make of pairs of themselves.
struct HalvesVerdict {
    /// The pairs, as cells twice the size: the frames the cells may be halves of.
    std::optional<AxisGuess> whole;
    /// The pairs are likelier frames than the cells.
    bool likelier = false;
    /// The content alternates its place from cell to cell, as it does in no frames: the cells
    /// are unsure frames, whether or not the pairs are the frames.
    bool alternating = false;
};

/// Cells along one axis (columns when alongX) that may be halves of frames twice their size (and
/// the gap between them): the content of the two cells of a pair hugs the line between them, as
/// the two sides of a figure drawn round an empty stripe down its middle do, or touching cells
/// of a pair look less alike than the same cell of neighbouring pairs, as the left and right of a
/// figure differ more than one side does from frame to frame. The pairs are likelier when the
/// content hugs that line closely, or when one side looks much alike from frame to frame and the
/// two sides much less. Content that alternates its place from cell to cell, or gaps between
/// cells that alternate between narrow and wide, make the cells unsure frames whether or not the
/// pairs are likely. Nothing of either when the cells of a pair look as alike as cells of
/// neighbouring pairs and keep their content in place.
HalvesVerdict halvesOfFrames(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                             bool alongX);

} // namespace tavrel
