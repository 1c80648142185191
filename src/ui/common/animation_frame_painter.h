#pragma once

#include "model/frame_rect.h"

#include <QImage>
#include <QSizeF>

class QPainter;

namespace tavrel {

/// Draws one cell of the sheet scaled into the preview's box. Holds the sprite sheet tester's image
/// (shared, not copied) and the cell; owns nothing else.
class AnimationFramePainter {
public:
    AnimationFramePainter() = default;
    AnimationFramePainter(QImage image, FrameRect frame, bool smooth = false)
        : m_image(std::move(image)), m_frame(frame), m_smooth(smooth) {}

    /// Paints the cell centred into a W x H area at the largest scale that fits, with the
    /// nearest pixel or, when smooth, with smooth filtering.
    void paint(QPainter& painter, const QSizeF& size) const;
    /// True when this painter draws another image or another cell than `previous`.
    bool shouldRepaint(const AnimationFramePainter& previous) const;

    const FrameRect& frame() const { return m_frame; }
    bool smooth() const { return m_smooth; }

private:
    QImage m_image;
    FrameRect m_frame;
    bool m_smooth = false;
};

} // namespace tavrel
