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
    /// The cues said the cells are unsure frames.
    bool alternating = false;
};

/// How the content of cells along one axis (columns when alongX) alternates from cell to cell, as
/// that of the halves of figures drawn round an empty stripe down their middle does.
struct HalvesCues {
    /// An even number of cells, four or more, not between drawn lines: pairs of them may be frames.
    bool paired = false;
    /// How much further towards its far end the content of the first cell of each pair sits than
    /// the second's, as a share of a cell's length.
    double placement = 0.0;
    /// The two cells of a pair are each other's mirror image, far more than cells across the line
    /// between pairs.
    bool mirrored = false;
    /// The content alternates its place, mirrors the next cell's, leaves gaps alternating narrow
    /// and wide, or runs across every other line between touching cells: the cells are unsure
    /// frames, whether or not the pairs are the frames.
    bool alternating = false;
};

HalvesCues halvesCues(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                      bool alongX);

/// Cells along one axis (columns when alongX) that may be halves of frames twice their size (and
/// the gap between them): the content of the two cells of a pair hugs the line between them, as
/// the two sides of a figure drawn round an empty stripe down its middle do, or touching cells
/// of a pair look less alike than the same cell of neighbouring pairs, as the left and right of a
/// figure differ more than one side does from frame to frame, or the two mirror each other. The
/// pairs are likelier when the content of touching cells hugs that line closely (cells parted by
/// background are as often tiles a set pairs up), or when one side looks much alike
/// from frame to frame and the two sides much less. Nothing when the cells of a pair look as alike
/// as cells of neighbouring pairs and keep their content in place. cues are halvesCues' of the
/// same cells.
HalvesVerdict halvesOfFrames(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                             bool alongX, const HalvesCues& cues);

} // namespace tavrel
