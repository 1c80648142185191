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
};

/// Touching cells along one axis (columns when alongX) that may be halves of frames twice their
/// size: no content runs across the start of a pair, and the two cells of a pair look less alike
/// than the same cell of neighbouring pairs, as the left and right of a figure differ more than
/// one side does from frame to frame. The pairs are likelier when that side looks much alike
/// from frame to frame and the two sides much less. Nothing when the cells of a pair look as
/// alike as cells of neighbouring pairs.
HalvesVerdict halvesOfFrames(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                             bool alongX);

} // namespace tavrel
