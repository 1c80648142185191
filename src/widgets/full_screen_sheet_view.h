#pragma once

#include "models/frame_rect.h"

#include <QDialog>
#include <QImage>

namespace tavrel {

/// Modal full-window view of the sheet and its grid, zoomed with the wheel around the
/// pointer (0.1 to 20), panned by dragging, closed by its button or Escape.
class FullScreenSheetView : public QDialog {
    Q_OBJECT
public:
    FullScreenSheetView(const QImage& image, const FrameList& frames, QWidget* parent);
};

} // namespace tavrel
