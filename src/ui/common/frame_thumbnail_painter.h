#pragma once

#include "model/frame_rect.h"

#include <QImage>
#include <QSizeF>

class QPainter;

namespace tavrel {

/// Draws one cell as a tile's thumbnail, scaled to fit and centred, nearest-neighbour.
class FrameThumbnailPainter {
public:
    FrameThumbnailPainter(const QImage& image, const FrameRect& frame)
        : m_image(image), m_frame(frame) {}

    /// Paints into a W x H area whose top-left is the painter's origin.
    void paint(QPainter& painter, const QSizeF& size) const;

private:
    const QImage& m_image;
    const FrameRect& m_frame;
};

} // namespace tavrel
