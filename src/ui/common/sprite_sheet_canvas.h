#pragma once

#include "model/frame_rect.h"
#include "ui/common/sprite_sheet_painter.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

namespace tavrel {

/// The largest box the full-screen view shows the sheet in before any zooming.
inline constexpr double kCanvasMaxWidth = 800.0;
inline constexpr double kCanvasMaxHeight = 600.0;
/// Height of the grey box shown without an image.
inline constexpr double kEmptyCanvasHeight = 300.0;

/// The size a w x h sheet is shown at: its natural size when it fits in 800 x 600, otherwise
/// scaled down with its aspect ratio kept. Never scaled up.
QSizeF fitSheetSize(const QSizeF& imageSize);

/// The full-screen view's content: the sheet and its grid in a white box with a grey border,
/// or a grey "No image loaded" box without an image. Drawn through a QPainter so that the
/// zooming view can scale it.
class SpriteSheetCanvas {
public:
    SpriteSheetCanvas(const QImage& image, const FrameList& frames);

    /// The box's size; without an image it is as wide as availableWidth and 300 high.
    QSizeF size(double availableWidth) const;
    /// Scale of the picture inside the box (1 when it fits).
    double pictureScale() const;

    /// Draws the box with its top-left corner at the origin. exposed is in the same
    /// coordinates and limits the cells visited. Returns the number of cells drawn.
    std::size_t paint(QPainter& painter, double availableWidth, const QRectF& exposed);

private:
    SpriteSheetPainter m_painter;
};

} // namespace tavrel
