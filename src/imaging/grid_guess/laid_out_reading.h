#pragma once

// Sheets laid out with one margin all round and gaps as wide: the reading a person offers where
// the grid found leaves bands of background in its cells or reads too few rows of them.

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>

namespace tavrel {

/// The grid of a sheet laid out with one margin all round and gaps as wide, read from an axis of
/// grid that shows it: several cells parted by gaps, with margins alike at the sheet's two ends
/// no wider than a gap nor narrower than half of one (cells whose content keeps a pixel or more
/// off their sides show margins and gaps both wider by as much). Along that axis, the cells grown
/// until margins and gaps are alike; along the other, the cells of that layout that fill the
/// sheet exactly, with every margin and gap empty of content, the count kept where it fits and
/// else the one whose cells come nearest the first axis's side (frames are square more often
/// than not). Nothing where no axis shows such a layout or none fits the other axis.
std::optional<GridParams> laidOutReading(const ContentMask& mask, const GridParams& grid);

/// The other reading to offer for guess, where other (the reading found so far, if any) is no
/// layout with one margin all round and gaps as wide: such a layout read from other (it may have
/// the cells whole where the guess halves them) or from guess, guess's cells filling the room it
/// leaves for more, or its touching cells merged in groups over the content they cut
/// (strips of figures with bands of background above and below), whichever has cells that hold
/// their content alike from cell to cell (not moving back and forth, as halves of figures do), then
/// sides a multiple of 8 pixels, then more cells. Nothing where other is such a layout already, or
/// where none differs from guess's cells and other's (spacing along a single cell aside).
std::optional<GridParams> laidOutOtherReading(const ContentMask& mask, const GridParams& guess,
                                              const std::optional<GridParams>& other);

} // namespace tavrel
