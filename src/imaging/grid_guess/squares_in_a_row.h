#pragma once

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <QImage>

#include <optional>
#include <vector>

namespace tavrel {

/// Whether background (or no more than faint dust or a shadow's edge) parts the content near
/// line, given the content counts along an axis: the lines near it thin out to a small share
/// of the fullest.
bool partedAt(const std::vector<int>& counts, int line);

/// A sheet of two to six squares side by side or one above the other, such as a thing and its
/// wrecked state or the puffs of an explosion, with background (or no more than faint dust or a
/// shadow's edge) along the lines near those between them and a picture in each, not a stray
/// speck: as many cells, however unlike the pictures are. Likewise two such pictures twice as
/// wide as tall one above the other, or twice as tall as wide side by side, where a line of
/// background near the middle parts them and each lies nearly whole on its side of it. Nothing
/// on other sheets.
std::optional<GridParams> squaresInARow(const ContentMask& mask);

/// A strip at least three times as long as wide, its width a multiple of 8 or 10 pixels and its
/// length a whole number of squares, each square holding a picture, not a stray speck, and
/// either parted from the next by background or, on an ARGB32 strip img without a transparent
/// pixel, drawn in more than one colour: the squares, as frames of an animated texture are laid
/// out. Only a shape a person takes for frames where nothing else shows them; nothing on other
/// sheets.
std::optional<GridParams> squaresAlongAStrip(const QImage& img, const ContentMask& mask);

/// The squares of such a strip where background parts each from the next, fewer than half of
/// them (of three or more) left blank; nothing otherwise.
std::optional<GridParams> partedSquaresAlongAStrip(const ContentMask& mask);

} // namespace tavrel
