#pragma once

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <QImage>

#include <optional>

namespace tavrel {

/// Square tiles that join their neighbours seamlessly, as terrain tiles do: no background parts
/// them, but the edges of the shapes drawn in them (where content starts or stops, where the
/// colour jumps) fall on the tiles' borders far more often than elsewhere.
struct JoinedTiles {
    GridParams grid;
    /// How many times more often than by chance edges fall on the tiles' borders, along the
    /// axis where they do least.
    double lift = 0.0;
};

/// Edges on the tiles' borders must be at least this many times as frequent as by chance.
inline constexpr double kJoinedTilesLift = 6.0;

/// Tiles of a size drawn in far more often than any other (a power of two from 8 to 256
/// pixels) that the sheet's sides are a multiple of, at least two along each axis, whose
/// borders the edges of the content show along both axes. Nothing where the edges show no such
/// tiles, as on a single picture.
std::optional<JoinedTiles> joinedTiles(const QImage& img, const ContentMask& mask);

/// Square tiles stacked in each of a single row of cells (or side by side in each of a single
/// column of cells): where the content along the cells runs a whole number of the cells' width,
/// at least two, from its first line to its last, those squares from the first line; where it
/// runs short of a whole number from one end and the squares leave margins as wide at both
/// ends, those squares; nothing otherwise.
std::optional<GridParams> stackedSquares(const ContentMask& mask, const GridParams& cells);

} // namespace tavrel
