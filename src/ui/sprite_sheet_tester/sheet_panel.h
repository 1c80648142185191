#pragma once

#include "model/frame_rect.h"

#include <QFrame>
#include <QImage>

#include <cstddef>

class QLabel;
class QStackedWidget;

namespace tavrel {

class SheetScrollView;

/// The sprite sheet tester's sheet panel: the shown image at 1:1 with every cell outlined and
/// numbered, scrolled in both directions; a sheet smaller than the view is enlarged by a whole
/// factor, which the header names. A click on the view asks for the full-screen view.
class SheetPanel : public QFrame {
    Q_OBJECT
public:
    explicit SheetPanel(QWidget* parent = nullptr);

    /// A null image shows "No image loaded". Repaints only when the image or the cell list
    /// is another object than the one shown (image cacheKey, list pointer).
    void setSheet(const QImage& image, const FrameList& frames);

    /// Paints of the sheet view so far and the cells drawn by the last one.
    int paintCount() const;
    std::size_t lastPaintedCells() const;

    /// The bordered view that shows the sheet or the empty state; clicks on it count.
    QWidget* view() const;
    /// "Shown at 3×" beside the title while a small sheet is enlarged; hidden otherwise.
    QLabel* enlargementLabel() const;
    int enlargement() const;

signals:
    /// A click on the view while an image is shown.
    void clicked();

private:
    void showEnlargement();

    QFrame* m_view = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_empty = nullptr;
    SheetScrollView* m_scroll = nullptr;
    QLabel* m_factor = nullptr;
};

} // namespace tavrel
