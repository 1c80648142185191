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

/// Which of padded tiles and the gapped cells of the other reading is likelier on a sheet of
/// width x height. Grid, where the sheet's margins before the first cell and after the last are
/// unlike along an axis of several gapped cells: a layout of cells with margins and gaps has them
/// alike, padding unlike at a tile's two sides leaves them unlike. Where the margins are alike,
/// the pixels are the same either way, and only the sizes tell: frames have sides a whole
/// multiple of 8 pixels far more often than not, so the reading whose cells alone have such
/// sides is likelier, and otherwise neither. (Grid's tiles are still likelier than gapped cells of
/// such sides more often than not: the sizes only make a guess sure, never change it.)
/// Gapped cells whose pitch drifts from that of tiles of a side a multiple of 8 pixels that
/// the sheet is as many as the cells long, each cell inside its own tile, while the cells' own
/// sides are not such a multiple and the gaps are at least a quarter of them wide: small sprites
/// drawn into round tiles, a few pixels off from tile to tile, which the gaps between them do not
/// show. Those tiles (a single cell across the
/// other axis spanning the sheet), or nothing on other grids.
std::optional<GridParams> tilesAroundDriftingCells(const ContentMask& mask, const GridParams& grid);

enum class LikelierReading { Grid, Neither, Other };
LikelierReading likelierReading(const GridParams& grid, const GridParams& other, int width,
                                int height);

} // namespace tavrel
