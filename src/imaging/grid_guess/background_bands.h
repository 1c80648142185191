#pragma once

// Bands of background that short figures leave inside their cells, along the same edge of every
// cell: the pixels show them as well as gaps between smaller cells, or as a margin around a
// single row of cells.

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>
#include <utility>

namespace tavrel {

/// Whether gapped cells along an axis of n pixels leave margins at the sheet's two ends that
/// differ, by no more than a gap: a layout of cells with gaps has margins alike, while figures
/// leaving a band of background along one edge of their cells leave the margin on that side
/// wider by the band, and the gaps wider by it too; or a margin at the start wider than at the
/// end by less than a cell, where the first frames start late in their cells.
bool bandAtOneEnd(const AxisGuess& cells, int n);

/// Whether a single cell along an axis of n pixels, as tall (or wide) as its content, leaves
/// margins more than twice those of the other axis's several cells: a sheet laid out with
/// margins has them alike all round, and the rest is a band inside the cells.
bool bandsBeyondTheMargin(const AxisGuess& single, const AxisGuess& other, int n);

/// Cells along one axis laid out as the other axis's are: with its margin at both ends of the
/// sheet and its (narrower) gaps, at the same pitch, each holding all the content of the cell
/// it grows from. Figures that leave background above and below them in every cell show as
/// gaps and margins wider than the other axis's; a sheet laid out with one margin and one gap
/// all round fills the sheet exactly so. The axes so grown, or nothing where neither fits.
std::optional<std::pair<AxisGuess, AxisGuess>>
oneLayoutBothWays(const AxisGuess& cols, const AxisGuess& rows, int width, int height);

/// Gapped cells along one axis whose margins and gaps are wider than the margins around a single
/// cell along the other (the nearer, where they are a pixel apart), laid out with that margin
/// all round and gaps as wide, the single cell too: where the sheet's
/// length fits that layout at the same pitch, each cell holding all the content of the cell it
/// grows from, figures that keep a pixel or more off their cells' sides show wider margins and
/// gaps than the layout's. Sheets are laid out with one margin and one gap all round far more
/// often than not, but the pixels show nothing of it. The axes so grown, or nothing where that
/// does not fit.
std::optional<std::pair<AxisGuess, AxisGuess>>
oneMarginAllRound(const AxisGuess& cols, const AxisGuess& rows, int width, int height);

/// The cells grown over the bands that grid leaves inside them, where bandAtOneEnd or
/// bandsBeyondTheMargin holds along an axis: as wide as the pitch less the other axis's gaps,
/// from the other axis's margin where the content then stays inside its cell, or else grown by
/// the band at the end with the wider margin. Nothing where neither holds.
std::optional<GridParams> cellsOverTheBands(const ContentMask& mask, const GridParams& grid);

} // namespace tavrel
