#pragma once

#include "model/frame_rect.h"

#include <QDialog>
#include <QImage>

class QToolButton;

namespace tavrel {

class SheetZoomView;

/// Modal full-window view of the sheet and its grid, zoomed with the wheel around the
/// pointer (0.1 to 20), panned by dragging, closed by its button or Escape. It shows the
/// image and cells as they were when it was opened.
class FullScreenSheetView : public QDialog {
    Q_OBJECT
public:
    FullScreenSheetView(const QImage& image, const FrameList& frames, QWidget* parent);

    SheetZoomView* zoomView() const { return m_zoom; }
    QToolButton* closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeOverlay();
    void coverWindow();

    SheetZoomView* m_zoom = nullptr;
    QWidget* m_overlay = nullptr;
    QToolButton* m_close = nullptr;
};

} // namespace tavrel
