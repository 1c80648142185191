/*
 * Fills areas with a two-shade checkerboard from one tile of 2 x 2 squares used as a brush, which
 * is scaled against the painter's device scale so each square stays kCheckerSquare device pixels.
 */
#include "ui/common/checkerboard.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace tavrel {

namespace {

const QPixmap& checkerTile() {
    // Built on the first call and kept for the rest of the run.
    static const QPixmap tile = [] {
        QImage image(2 * kCheckerSquare, 2 * kCheckerSquare, QImage::Format_RGB32);
        image.fill(QColor::fromRgba(kCheckerLight));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Squares whose column and row indices add up to an odd number are dark: (0,0)
                // light, (1,0) dark.
                if ((x / kCheckerSquare + y / kCheckerSquare) % 2 == 1) {
                    image.setPixel(x, y, kCheckerDark);
                }
            }
        }
        return QPixmap::fromImage(image);
    }();
    return tile;
}

} // namespace

void paintCheckerboard(QPainter& painter, const QRectF& area) {
    if (area.isEmpty()) {
        return;
    }
    QBrush brush(checkerTile());
    // The squares keep their size on screen when the painter is scaled.
    const QTransform device = painter.deviceTransform();
    // The square root of the determinant is the uniform scale: a painter scaled 2x has determinant
    // 4, so the brush is scaled by 0.5.
    const double scale = std::sqrt(std::abs(device.determinant()));
    if (scale > 0 && std::abs(scale - 1.0) > 1e-9) {
        brush.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Without this, a brush origin left by earlier painting would shift the squares.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(area, brush);
    painter.restore();
}

} // namespace tavrel
