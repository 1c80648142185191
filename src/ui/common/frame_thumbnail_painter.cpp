/*
 * Draws a frame as a fitted, centred thumbnail; it keeps references, so the image and frame must
 * outlive it.
 */
#include "ui/common/frame_thumbnail_painter.h"

#include "ui/common/cell_fit.h"

namespace tavrel {

void FrameThumbnailPainter::paint(QPainter& painter, const QSizeF& size) const {
    drawCellNearest(painter, m_image, m_frame,
                    fittedCellRect(size, m_frame.width(), m_frame.height()));
}

} // namespace tavrel
