#pragma once

#include "imaging/grid_guess/axis_guess.h"

#include <optional>
#include <vector>

namespace tavrel {

/// A single cell spanning a whole axis that is several: the axis splits into two, three or four
/// equal parts at lines no content runs across, each part holding content that starts and ends
/// where the first part's does, as rows of small badges under one another that read as one row
/// of tall cells. The fewest such parts, or nothing; counts are the content pixels per line of
/// the axis.
std::optional<AxisGuess> splitReading(const std::vector<int>& counts, const AxisGuess& axis);

} // namespace tavrel
