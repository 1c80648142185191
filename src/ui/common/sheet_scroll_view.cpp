/*
 * A scroll area that paints a sprite sheet through a SpriteSheetGridPainter. `setSheet` rebuilds
 * the painter only when the image or list differs, then recomputes the enlargement and scroll
 * ranges and repaints; a resize recomputes the same two. The scroll bars hold the offset in screen
 * pixels of the enlarged content. `paintEvent` translates by that offset and hands the painter the
 * exposed rectangle in content coordinates. A left press and release close together form a click.
 */
#include "ui/common/sheet_scroll_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

namespace tavrel {

SheetScrollView::SheetScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::PointingHandCursor);
    viewport()->setAutoFillBackground(false);
}

bool SheetScrollView::setSheet(const QImage& image, const FrameList& frames) {
    if (!m_painter.differsFrom(image, frames)) {
        return false;
    }
    m_painter = SpriteSheetGridPainter(image, frames);
    updateEnlargement();
    updateScrollBars();
    viewport()->update();
    return true;
}

void SheetScrollView::updateEnlargement() {
    const QSize sheet = m_painter.image().size();
    // The room without scroll bars: an enlarged sheet fits, so it never shows them.
    const QSize room = maximumViewportSize();
    int factor = 1;
    if (!sheet.isEmpty()) {
        // The largest whole factor that fits both ways: room 800x600 and sheet 100x120 give min(8,
        // 5) = 5. A sheet larger than the room gives 0, raised to 1.
        factor =
            std::max(1, std::min(room.width() / sheet.width(), room.height() / sheet.height()));
    }
    // The signal fires only when the factor actually changes.
    if (factor != m_enlargement) {
        m_enlargement = factor;
        viewport()->update();
        emit enlargementChanged(factor);
    }
}

void SheetScrollView::updateScrollBars() {
    // Each range is the content size minus the visible size, or 0 when the content fits.
    const QSize content = m_painter.image().size() * m_enlargement;
    const QSize visible = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - visible.width()));
    horizontalScrollBar()->setPageStep(visible.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - visible.height()));
    verticalScrollBar()->setPageStep(visible.height());
    verticalScrollBar()->setSingleStep(20);
}

void SheetScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateEnlargement();
    updateScrollBars();
}

void SheetScrollView::scrollContentsBy(int dx, int dy) {
    // Only the strip that scrolls into view is painted again.
    viewport()->scroll(dx, dy);
}

void SheetScrollView::paintEvent(QPaintEvent* event) {
    ++m_paintCount;
    QPainter painter(viewport());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    // After this shift the painter works in content coordinates; the exposed rectangle is shifted
    // by the same offset to match.
    painter.translate(-scrolled);
    m_lastPaintedCells =
        m_painter.paint(painter, QRectF(event->rect().translated(scrolled)), m_enlargement);
}

void SheetScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = event->position().toPoint();
    }
    // Presses are always accepted so that the release is delivered here as well.
    event->accept();
}

void SheetScrollView::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A click needs a left release that follows a left press, moves less than the drag distance,
    // and ends inside the viewport.
    if (wasPressed && event->button() == Qt::LeftButton &&
        (event->position().toPoint() - m_pressPos).manhattanLength() <
            QApplication::startDragDistance() &&
        viewport()->rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    event->accept();
}

} // namespace tavrel
