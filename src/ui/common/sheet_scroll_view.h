#pragma once

#include "model/frame_rect.h"
#include "ui/common/sprite_sheet_painter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

#include <cstddef>

namespace tavrel {

/// The sheet panel's scrolling view: the sheet at 1:1, scrolled in both directions over an
/// image-sized range. The viewport paints only what it exposes, and cells beyond the image
/// show wherever the viewport reaches. A click (press and release without a drag) emits
/// clicked().
class SheetScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SheetScrollView(QWidget* parent = nullptr);

    /// Returns true when the sheet was another object than the one shown and a repaint was
    /// asked for; the same image and list again change nothing.
    bool setSheet(const QImage& image, const FrameList& frames);

    /// Number of viewport paints so far, and the cells drawn by the last one (for tests and
    /// diagnostics).
    int paintCount() const { return m_paintCount; }
    std::size_t lastPaintedCells() const { return m_lastPaintedCells; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateScrollBars();

    SpriteSheetGridPainter m_painter;
    int m_paintCount = 0;
    std::size_t m_lastPaintedCells = 0;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace tavrel
