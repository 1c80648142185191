#pragma once

#include "model/frame_rect.h"
#include "ui/common/sprite_sheet_painter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

#include <cstddef>

namespace tavrel {

/// The sheet panel's scrolling view: the sheet at 1:1, scrolled in both directions over an
/// image-sized range. A sheet smaller than the view is shown enlarged by the largest whole
/// factor at which it still fits, pixel for pixel, so that small pixel art fills the view;
/// its outlines and numbers follow the enlarged cells at their usual width and size. The
/// viewport paints only what it exposes, and cells beyond the image show wherever the viewport
/// reaches. A click (press and release without a drag) emits clicked().
class SheetScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SheetScrollView(QWidget* parent = nullptr);

    /// Returns true when the sheet was another object than the one shown and a repaint was
    /// asked for; the same image and list again change nothing.
    bool setSheet(const QImage& image, const FrameList& frames);

    /// Screen pixels per image pixel: 1, or the whole factor a small sheet is enlarged by.
    int enlargement() const { return m_enlargement; }

    /// Number of viewport paints so far, and the cells drawn by the last one (for tests and
    /// diagnostics).
    int paintCount() const { return m_paintCount; }
    std::size_t lastPaintedCells() const { return m_lastPaintedCells; }

signals:
    void clicked();
    void enlargementChanged(int factor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateScrollBars();
    void updateEnlargement();

    SpriteSheetGridPainter m_painter;
    int m_enlargement = 1;
    int m_paintCount = 0;
    std::size_t m_lastPaintedCells = 0;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace tavrel
