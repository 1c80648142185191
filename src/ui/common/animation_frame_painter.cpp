#include "ui/common/animation_frame_painter.h"

#include "ui/common/cell_fit.h"

namespace tavrel {

void AnimationFramePainter::paint(QPainter& painter, const QSizeF& size) const {
    drawCellNearest(painter, m_image, m_frame,
                    fittedCellRect(size, m_frame.width(), m_frame.height()));
}

bool AnimationFramePainter::shouldRepaint(const AnimationFramePainter& previous) const {
    return m_image.cacheKey() != previous.m_image.cacheKey() || !(m_frame == previous.m_frame);
}

} // namespace tavrel
