#pragma once

#include "imaging/grid_guess/axis_guess.h"

#include <optional>
#include <vector>

namespace tavrel {

/// Gapped cells along an axis that also divides into as many equal tiles, no content crossing
/// from one tile into the next, with margins unlike at the two ends or every frame within a
/// pixel of the same place in its tile: the margins and gaps may as well be padding inside those
/// tiles, such as a band of background along the bottom of every frame. The tiles, or nothing
/// when the cells admit no such reading; counts are the content pixels per line of the axis.
std::optional<AxisGuess> tiledReading(const std::vector<int>& counts, const AxisGuess& cells);

/// Whether the cells' margins differ at the two ends: cells laid out with margins on purpose
/// have them alike, padding left inside tiles leaves them as the frames happen to fall.
bool unevenMargins(const AxisGuess& cells, int n);

} // namespace tavrel
