/*
 * Places a cell in an area and draws it there: fittedCellRect gives the centred, aspect-kept
 * target, and drawCellNearest samples the cell's pixels into it without smoothing.
 */
#include "ui/common/cell_fit.h"

#include "ui/common/checkerboard.h"

#include <QPainter>

#include <algorithm>

namespace tavrel {

QRectF fittedCellRect(const QSizeF& area, double w, double h) {
    // Written as negations so that NaN sizes also give an empty rectangle.
    if (!(w > 0) || !(h > 0)) {
        return {};
    }
    // A 16 x 8 cell in 100 x 100: s = min(6.25, 12.5) = 6.25, so 100 x 50 at (0, 25).
    const double s = std::min(area.width() / w, area.height() / h);
    return QRectF((area.width() - w * s) / 2, (area.height() - h * s) / 2, w * s, h * s);
}

void drawCellNearest(QPainter& painter, const QImage& image, const FrameRect& cell,
                     const QRectF& target) {
    if (image.isNull() || target.isEmpty()) {
        return;
    }
    if (image.hasAlphaChannel()) {
        paintCheckerboard(painter, target);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image, cell.rect());
    painter.restore();
}

} // namespace tavrel
