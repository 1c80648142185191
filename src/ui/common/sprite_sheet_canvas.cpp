/*
 * Paints a sprite sheet inside a box sized by `fitSheetSize`, which shrinks large images to the
 * canvas limits and never enlarges them. `paint` fills the box white, draws a border just outside
 * it, scales the painter by `pictureScale` and lets the grid painter draw only what falls in the
 * exposed rectangle. Without an image, it draws a placeholder box as wide as the available width
 * and reports 0 cells drawn.
 */
#include "ui/common/sprite_sheet_canvas.h"

#include <QPen>

#include <algorithm>

namespace tavrel {

namespace {
constexpr QRgb kEmptyBoxColor = 0xFFE0E0E0;
constexpr QRgb kBoxBorderColor = 0xFF9E9E9E;
} // namespace

QSizeF fitSheetSize(const QSizeF& imageSize) {
    if (imageSize.width() <= 0 || imageSize.height() <= 0) {
        return QSizeF(0, 0);
    }
    // The 1.0 term keeps smaller images at 1:1. Otherwise the tighter of the two ratios applies to
    // both sides, so the aspect ratio is kept.
    const double scale =
        std::min({1.0, kCanvasMaxWidth / imageSize.width(), kCanvasMaxHeight / imageSize.height()});
    return imageSize * scale;
}

SpriteSheetCanvas::SpriteSheetCanvas(const QImage& image, const FrameList& frames)
    : m_painter(image, frames) {}

QSizeF SpriteSheetCanvas::size(double availableWidth) const {
    if (m_painter.image().isNull()) {
        // Without an image the box is as wide as offered, never negative, with a fixed height.
        return QSizeF(std::max(0.0, availableWidth), kEmptyCanvasHeight);
    }
    return fitSheetSize(m_painter.image().size());
}

double SpriteSheetCanvas::pictureScale() const {
    const QImage& image = m_painter.image();
    if (image.isNull() || image.width() <= 0) {
        return 1.0;
    }
    // The scale equals the fitted width over the image width; fitting keeps the aspect ratio, so
    // one factor serves both axes.
    return fitSheetSize(image.size()).width() / image.width();
}

std::size_t SpriteSheetCanvas::paint(QPainter& painter, double availableWidth,
                                     const QRectF& exposed) {
    const QRectF box(QPointF(0, 0), size(availableWidth));
    painter.save();
    if (m_painter.image().isNull()) {
        painter.fillRect(box, QColor::fromRgba(kEmptyBoxColor));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("No image loaded"));
        painter.restore();
        return 0;
    }
    painter.fillRect(box, Qt::white);
    // The border lies just outside the picture so that no pixel of the sheet is hidden.
    painter.setPen(QPen(QColor::fromRgba(kBoxBorderColor), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Growing the box by half a pixel on every side centres the 1-pixel line just outside the
    // picture.
    painter.drawRect(box.adjusted(-0.5, -0.5, 0.5, 0.5));
    const double scale = pictureScale();
    painter.scale(scale, scale);
    const std::size_t drawn =
        m_painter.paint(painter, QRectF(exposed.topLeft() / scale, exposed.size() / scale));
    painter.restore();
    return drawn;
}

} // namespace tavrel
