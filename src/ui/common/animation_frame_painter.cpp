/*
 * Paints one cell of a sheet into a given size and tells callers when a new painter would draw
 * something different. Nearest-pixel drawing goes to drawCellNearest; smooth drawing scales the
 * cell's source rectangle into the fitted target.
 */
#include "ui/common/animation_frame_painter.h"

#include "ui/common/cell_fit.h"

#include <QPainter>

namespace tavrel {

void AnimationFramePainter::paint(QPainter& painter, const QSizeF& size) const {
    const QRectF target = fittedCellRect(size, m_frame.width(), m_frame.height());
    if (!m_smooth) {
        drawCellNearest(painter, m_image, m_frame, target);
        return;
    }
    // save and restore keep the smooth hint from carrying over into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, m_image,
                      QRectF(m_frame.left, m_frame.top, m_frame.width(), m_frame.height()));
    painter.restore();
}

bool AnimationFramePainter::shouldRepaint(const AnimationFramePainter& previous) const {
    return m_image.cacheKey() != previous.m_image.cacheKey() || !(m_frame == previous.m_frame) ||
           m_smooth != previous.m_smooth;
}

} // namespace tavrel
