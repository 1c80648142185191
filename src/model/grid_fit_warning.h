#pragma once

#include "model/frame_grid.h"

#include <QSize>
#include <QString>

#include <optional>

namespace tavrel {

/// What is wrong with how a grid lies on the shown image, one line per problem, with the
/// numbers: columns or rows of cells that run past an edge of the image, and a strip at the
/// right or bottom that no cell covers (beyond a margin as wide as the grid's own offset or
/// spacing, which sheets often leave on purpose). None when the cells fit the image. Amounts
/// under half a pixel are left out, so cells of a fractional size that tile the image exactly
/// give none.
std::optional<QString> gridFitWarning(QSize shownImage, const GridParams& grid);

} // namespace tavrel
