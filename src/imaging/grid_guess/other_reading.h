#pragma once

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>

namespace tavrel {

/// The other grid the same pixels show, where they cannot tell padded cells from smaller cells
/// parted by wider gaps: cells that tile the sheet around a band of background every frame
/// leaves along the same edges may as well be the content between those bands, with the bands
/// as gaps and margins; and cells parted by gaps, with margins that are as wide as the gaps
/// split between the sheet's two ends, may as well be padded cells that tile the sheet. Nothing
/// where the grid found is the only one.
std::optional<GridParams> otherReading(const ContentMask& mask, const GridParams& grid);

} // namespace tavrel
