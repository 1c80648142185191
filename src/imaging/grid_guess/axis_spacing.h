#pragma once

#include "imaging/grid_guess/axis_guess.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// The longest run of set phases around a circle of phases; its length, and where it starts.
int longestCircularRun(const std::vector<bool>& set, int& runStart);

/// Cells along one axis, from the count of content pixels per line and the lines drawn across
/// the whole sheet: between drawn grid lines, parted by runs of background, or at the pitch the
/// content repeats at; with the gaps folded onto a pitch where they show the cells better, and
/// where neither finds more than a single cell, sprites centred in cells. minLines is the fewest
/// drawn lines taken for a grid. Nothing when the axis holds no content.
std::optional<AxisGuess> guessAxis(const std::vector<int>& counts,
                                   const std::vector<std::uint8_t>& lines, int minLines);

} // namespace tavrel
