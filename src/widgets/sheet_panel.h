#pragma once

#include "models/frame_rect.h"

#include <QFrame>
#include <QImage>

namespace tavrel {

/// The workspace's sheet panel: the shown image at 1:1 with every cell outlined and
/// numbered, scrolled in both directions. A click on the view asks for the full-screen view.
class SheetPanel : public QFrame {
    Q_OBJECT
public:
    explicit SheetPanel(QWidget* parent = nullptr);

    /// A null image shows "No image loaded". Repaints only when the image or the cell list
    /// is another object than the one shown (image cacheKey, list pointer).
    void setSheet(const QImage& image, const FrameList& frames);

signals:
    void clicked();
};

} // namespace tavrel
