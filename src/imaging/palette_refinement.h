#pragma once

#include "imaging/neuquant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

/// Most passes of palette refinement over a frame's colours.
inline constexpr int kPaletteRefinementPasses = 24;
/// Colours looked at by all full passes together, in pixels of the frame: a frame of few
/// distinct colours gets many full passes; a noisy one (nearly every pixel its own colour) gets
/// passes over every 16th, 8th and 4th colour only, and its pixels are settled by the drawing
/// that follows.
inline constexpr std::size_t kPaletteRefinementBudget = 1;

/// Moves every palette colour to the mean of the frame's pixels nearest to it, pass after pass
/// (Lloyd iterations) until no colour moves or the passes allowed have run. A colour that
/// no pixel is nearest to is moved onto the pixel farthest from its colour in the group with the
/// largest error. The passes work on the frame's distinct colours with their pixel counts, so a
/// full pass sees every pixel, rare colours such as anti-aliased edges included, at the cost of
/// one lookup per distinct colour.
/// rgb: packed R, G, B bytes; palette: 1 to 256 colours. Returns for each pixel the colour it
/// (or, when the last pass skipped it, the colour before it in order) was nearest to in the
/// last pass: a good guess of its nearest colour in the result.
std::vector<std::uint8_t> refinePalette(const std::vector<std::uint8_t>& rgb,
                                        std::vector<Rgb>& palette);

} // namespace tavrel
