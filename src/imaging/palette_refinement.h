#pragma once

#include "imaging/neuquant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

/// Most passes of palette refinement over a frame's colours.
inline constexpr int kPaletteRefinementPasses = 24;
/// Colours looked at by all passes together, in pixels of the frame: a frame of few distinct
/// colours gets many passes, a noisy one (every pixel its own colour) a few.
inline constexpr std::size_t kPaletteRefinementBudget = 1;

/// Moves every palette colour to the mean of the frame's pixels nearest to it, pass after pass
/// (Lloyd iterations) until no colour moves or the passes allowed have run. A colour that
/// no pixel is nearest to is moved onto the pixel farthest from its colour in the group with the
/// largest error. The passes work on the frame's distinct colours with their pixel counts, so
/// they see every pixel, rare colours such as anti-aliased edges included.
/// rgb: packed R, G, B bytes; palette: 1 to 256 colours. Returns for each pixel the colour it
/// was nearest to in the last pass: a good guess of its nearest colour in the result.
std::vector<std::uint8_t> refinePalette(const std::vector<std::uint8_t>& rgb,
                                        std::vector<Rgb>& palette);

} // namespace tavrel
