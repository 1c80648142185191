#pragma once

#include <QRectF>
#include <QRgb>

class QPainter;

namespace tavrel {

/// The two shades of the squares drawn behind see-through pixels: light enough to keep dark
/// sprites readable, apart enough that white effects show on the darker squares.
inline constexpr QRgb kCheckerLight = 0xFFF0F0F0;
inline constexpr QRgb kCheckerDark = 0xFFC4C4C4;
/// A square's side on screen, in device pixels, whatever the painter's scale.
inline constexpr int kCheckerSquare = 8;

/// Fills `area` (in the painter's coordinates) with the checkerboard. The squares line up with
/// the painter's origin, so that areas painted apart join without a seam.
void paintCheckerboard(QPainter& painter, const QRectF& area);

} // namespace tavrel
