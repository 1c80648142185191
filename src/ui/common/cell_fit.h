#pragma once

#include "model/frame_rect.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tavrel {

/// Where a w x h cell goes in an area: scaled by the smaller of the two side ratios, aspect
/// kept, centred. Empty for a cell without area.
QRectF fittedCellRect(const QSizeF& area, double w, double h);

/// Draws the cell's part of the image into `target` with nearest-neighbour sampling, so
/// enlarged pixel art stays blocky, over a checkerboard where the image can be see-through.
void drawCellNearest(QPainter& painter, const QImage& image, const FrameRect& cell,
                     const QRectF& target);

} // namespace tavrel
