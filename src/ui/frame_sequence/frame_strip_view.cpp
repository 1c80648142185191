/*
 * Draws a sideways-scrolling row of frame tiles without any per-tile widgets: each tile's place is
 * its index times kTilePitch, less the scroll bar's value. setCells and resizes call
 * updateScrollRange, which sizes the scroll bar from the tile count and the viewport width.
 * paintEvent turns the exposed rectangle back into a range of indexes and paints only those tiles.
 * It reads the caller's selection set at each paint. m_current, the tile the keys act on, is set
 * by clicks, keys and focus-in, and it is outlined while the view has focus. Clicks and keys only
 * emit signals; the receiver changes the selection.
 */
#include "ui/frame_sequence/frame_strip_view.h"

#include "ui/common/frame_thumbnail_painter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace tavrel {

namespace {
// A selected tile gets the blue border and the light blue label bar; every other tile gets the
// grey border and the near-white bar.
const QColor kSelectionBlue = QColor::fromRgba(0xFF2196F3);
const QColor kNeutralGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kSelectedLabel = QColor::fromRgba(0xFFBBDEFB);
const QColor kUnselectedLabel = QColor::fromRgba(0xFFF5F5F5);
// Fills the thumbnail area, under the "No image" text, while the view holds a null image.
const QColor kEmptyThumbnail = QColor::fromRgba(0xFFE0E0E0);
// The focus mark is dark with a light line inside, so it shows on any picture and on the
// light label bar in both themes, and reads apart from the blue of a selected tile.
const QColor kFocusDark = QColor::fromRgba(0xFF212121);
const QColor kFocusLight = Qt::white;
// Gap in pixels between the tile edge and the focus ring; paintFocusMark adds half a pixel to it.
constexpr int kFocusInset = 5;
// Space above and below the label text, so the label bar is the font height plus 8 pixels.
constexpr int kLabelPadding = 4;
// One corner radius is shared by the clip path, the border and both focus rings, so their curves
// match.
constexpr double kRadius = 4;
} // namespace

// The vertical bar is off and the height is fixed to the tiles plus the horizontal bar's hinted
// height, so the row never scrolls up or down. StrongFocus lets both Tab and a click give the
// focus that keyPressEvent needs.
FrameStripView::FrameStripView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("frameStrip"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An arrow on the scroll bar moves a third of a pitch, 36 pixels.
    horizontalScrollBar()->setSingleStep(kTilePitch / 3);
    setFixedHeight(kStripHeight + horizontalScrollBar()->sizeHint().height());
    viewport()->setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // With no frames yet, the count is 0 and the range starts at 0.
    updateScrollRange();
}

// A FrameList that tests false counts as zero tiles, so every index check below also holds before
// any cells are set.
std::int64_t FrameStripView::count() const {
    return m_frames ? static_cast<std::int64_t>(m_frames->size()) : 0;
}

void FrameStripView::setCells(const QImage& image, FrameList frames) {
    // Skips the range and repaint work when the image has the same cacheKey and the frame list
    // compares equal.
    if (image.cacheKey() == m_image.cacheKey() && frames == m_frames) {
        return;
    }
    m_image = image;
    m_frames = std::move(frames);
    // Pulls the current tile back inside the new count. With 10 tiles and current 14 it becomes 9.
    // With no tiles it becomes -1, the value for no current tile.
    if (m_current >= count()) {
        m_current = count() - 1;
    }
    updateScrollRange();
    viewport()->update();
}

// Only the pointer is kept and paintTile reads it on every paint, so the set must outlive its use
// here or be swapped out first. A null pointer paints nothing as selected.
void FrameStripView::setSelection(const std::set<std::int64_t>* selection) {
    m_selection = selection;
    viewport()->update();
}

void FrameStripView::updateScrollRange() {
    // Content width in pixels: a row of 65,536 tiles is about 7 million, well inside int.
    const qint64 content = count() * kTilePitch;
    // The range is how far the row runs past the viewport. 20 tiles make 2160 pixels, and a
    // 600-pixel viewport gives 1560. A row narrower than the viewport gives 0.
    const qint64 range = std::max<qint64>(0, content - viewport()->width());
    // The scroll bar takes an int, so the range is capped at INT_MAX.
    horizontalScrollBar()->setRange(0, static_cast<int>(std::min<qint64>(range, INT_MAX)));
    // One page is a viewport width, at least 1 so a zero-width viewport still gets a valid step.
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
}

QRect FrameStripView::tileRect(std::int64_t index) const {
    // Tiles out of sight get x below 0 or past the viewport. Index 3 at scroll 100 gives 324 - 100
    // = 224.
    const qint64 x = index * kTilePitch - horizontalScrollBar()->value();
    return QRect(static_cast<int>(x), 0, kTileWidth, kStripHeight);
}

// Reverses tileRect and gives -1 for points in the 8-pixel gap after a tile. At scroll 0, x 120
// gives index 1 with remainder 12, so tile 1. x 210 gives index 1 with remainder 102, which is 100
// or more, so -1.
std::int64_t FrameStripView::tileAt(const QPoint& pos) const {
    if (pos.y() < 0 || pos.y() >= kStripHeight) {
        return -1;
    }
    const qint64 x = qint64(pos.x()) + horizontalScrollBar()->value();
    // Integer division rounds toward zero, so without this check x of -50 would give index 0 and
    // hit tile 0.
    if (x < 0) {
        return -1;
    }
    const std::int64_t index = x / kTilePitch;
    if (index >= count() || x % kTilePitch >= kTileWidth) {
        return -1;
    }
    return index;
}

// Puts the tile's left edge at the viewport's left. The value is capped at the bar's maximum, so
// the last tiles end at the right edge instead.
void FrameStripView::scrollToTile(std::int64_t index) {
    horizontalScrollBar()->setValue(
        static_cast<int>(std::min<qint64>(index * kTilePitch, horizontalScrollBar()->maximum())));
}

// Does no bounds check: keyPressEvent clamps the index before calling.
void FrameStripView::setCurrentTile(std::int64_t index) {
    m_current = index;
    // Scroll only as far as needed, so that moving one tile does not jump the row.
    QScrollBar* bar = horizontalScrollBar();
    const qint64 left = index * kTilePitch;
    // A tile cut off on the left is aligned to the left edge.
    if (left < bar->value()) {
        bar->setValue(static_cast<int>(left));
    } else if (left + kTileWidth > bar->value() + viewport()->width()) {
        bar->setValue(static_cast<int>(
            std::min<qint64>(left + kTileWidth - viewport()->width(), bar->maximum())));
    }
    viewport()->update();
}

void FrameStripView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const qint64 scroll = horizontalScrollBar()->value();
    // Maps the exposed pixels to tile indexes. At scroll 250 with x 0 to 599 exposed, first is
    // 250/108 = 2 and last is 849/108 = 7. With no tiles, last is -1 and the loop does not run.
    const std::int64_t first = std::max<qint64>(0, (scroll + exposed.left()) / kTilePitch);
    const std::int64_t last =
        std::min<qint64>(count() - 1, (scroll + exposed.right()) / kTilePitch);
    int painted = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        const QRect tile = tileRect(i);
        // Skips a tile when the exposed area falls only in the gap beside it.
        if (tile.intersects(exposed)) {
            paintTile(painter, i, tile);
            ++painted;
        }
    }
    // Stored for lastPaintedTiles(), so the count of tiles actually drawn can be read after each
    // paint.
    m_lastPaintedTiles = painted;
}

// Requires index to be within the frame list, which paintEvent's bounds ensure.
void FrameStripView::paintTile(QPainter& painter, std::int64_t index, const QRect& tile) const {
    const bool selected = m_selection != nullptr && m_selection->count(index) > 0;
    const FrameRect& cell = (*m_frames)[static_cast<std::size_t>(index)];

    QFont font = painter.font();
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    // The label bar's height comes from the 10-point font, and the thumbnail takes the rest of the
    // tile above it.
    const int labelHeight = metrics.height() + 2 * kLabelPadding;
    const QRect thumb(tile.left(), tile.top(), tile.width(), tile.height() - labelHeight);
    const QRect label(tile.left(), thumb.bottom() + 1, tile.width(), labelHeight);

    // The outer save and restore keep this tile's clip, hints, pen and font from leaking into the
    // next tile.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(tile), kRadius, kRadius);
    // Clipping to the rounded tile rounds the corners of both the thumbnail and the label bar.
    painter.setClipPath(rounded);
    if (m_image.isNull()) {
        painter.fillRect(thumb, kEmptyThumbnail);
        painter.setPen(Qt::black);
        painter.drawText(thumb, Qt::AlignCenter, QStringLiteral("No image"));
    } else {
        painter.save();
        // The thumbnail painter is given only a size, so the origin is moved to the thumbnail's
        // corner.
        painter.translate(thumb.topLeft());
        FrameThumbnailPainter(m_image, cell).paint(painter, thumb.size());
        painter.restore();
    }
    painter.fillRect(label, selected ? kSelectedLabel : kUnselectedLabel);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(label, Qt::AlignCenter, QStringLiteral("Frame %1").arg(index));
    // Clipping goes off so the border and focus strokes are not cut at the rounded clip.
    painter.setClipping(false);
    const int border = selected ? 3 : 1;
    painter.setPen(QPen(selected ? kSelectionBlue : kNeutralGrey, border));
    painter.setBrush(Qt::NoBrush);
    // Insets by half the pen width so the whole stroke stays inside the tile: 1.5 pixels for the
    // 3-pixel selected border.
    const double inset = border / 2.0;
    painter.drawRoundedRect(QRectF(tile).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
    // The mark shows only while focused; focusOutEvent repaints so it goes away.
    if (index == m_current && hasFocus()) {
        paintFocusMark(painter, tile);
    }
    painter.restore();
}

void FrameStripView::paintFocusMark(QPainter& painter, const QRect& tile) const {
    // Half-pixel positions keep the one-pixel line sharp.
    const double inset = kFocusInset + 0.5;
    // The dark 3-pixel band covers 4 to 7 pixels in from the edge. The light 1-pixel ring, 2
    // pixels further in, covers 7 to 8, right against the band's inner side.
    const QRectF ring = QRectF(tile).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusDark, 3));
    painter.drawRoundedRect(ring, kRadius, kRadius);
    painter.setPen(QPen(kFocusLight, 1));
    painter.drawRoundedRect(ring.adjusted(2, 2, -2, -2), kRadius, kRadius);
}

void FrameStripView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons go to the scroll area's usual handling.
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const std::int64_t index = tileAt(event->position().toPoint());
    // Takes the focus even when the click misses a tile, so the keys work right after.
    setFocus(Qt::MouseFocusReason);
    if (index >= 0) {
        m_current = index;
        viewport()->update();
        // Makes the clicked tile current and reports it, with the Shift flag. Toggling or range
        // selection is left to the receiver.
        emit tileTapped(index, event->modifiers().testFlag(Qt::ShiftModifier));
    }
}

void FrameStripView::wheelEvent(QWheelEvent* event) {
    // The strip only scrolls sideways, so the wheel's usual up and down moves it too.
    int delta = 0;
    // A pixel delta, when present, is preferred. The larger axis wins, so a sideways swipe and a
    // vertical wheel both scroll.
    if (!event->pixelDelta().isNull()) {
        const QPoint d = event->pixelDelta();
        delta = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
    } else {
        const QPoint d = event->angleDelta();
        const int angle = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
        // One 120-unit wheel notch scrolls one pitch, 108 pixels.
        delta = angle * kTilePitch / 120;
    }
    // A zero delta is ignored so a parent may take the event.
    if (delta == 0) {
        event->ignore();
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    // A positive delta, wheel up or swipe left, lowers the value and shows earlier tiles. setValue
    // stops at the range ends.
    bar->setValue(before - delta);
    // At either end the wheel goes on to scroll the page around the strip.
    if (bar->value() == before) {
        event->ignore();
    } else {
        event->accept();
    }
}

void FrameStripView::keyPressEvent(QKeyEvent* event) {
    const std::int64_t n = count();
    // With no tiles, every key goes to the base class.
    if (n == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Ctrl+A is checked first, so it works even before a tile is current.
    if (event->matches(QKeySequence::SelectAll)) {
        emit selectAllRequested();
        event->accept();
        return;
    }
    // Clamps m_current, which may be -1 or stale, into range. -1 acts as tile 0.
    const std::int64_t from = std::clamp<std::int64_t>(m_current, 0, n - 1);
    std::int64_t to = from;
    switch (event->key()) {
    case Qt::Key_Left:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from + 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = n - 1;
        break;
    // Space reports the current tile like a plain click without Shift, after scrolling it into
    // sight.
    case Qt::Key_Space:
        setCurrentTile(from);
        emit tileTapped(from, false);
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Moves past either end stop at the end. Left on tile 0 keeps tile 0, but with Shift the
    // signal is still sent, with index equal to from.
    to = std::clamp<std::int64_t>(to, 0, n - 1);
    setCurrentTile(to);
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        // The tile moved to comes first and the tile moved from second.
        emit selectionExtended(to, from);
    }
    event->accept();
}

void FrameStripView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_current < 0 && count() > 0) {
        // The first tile wholly in sight, so the mark shows where the keys will act.
        const qint64 scroll = horizontalScrollBar()->value();
        // Rounds the scroll value up to a whole pitch. At scroll 250, (250 + 107) / 108 = 3: tile
        // 2 starts at 216 and is partly hidden, so tile 3 at 324 is the first whole one.
        m_current = std::min<qint64>(count() - 1, (scroll + kTilePitch - 1) / kTilePitch);
    }
    // Repaints so the focus mark appears.
    viewport()->update();
}

void FrameStripView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints so the focus mark goes away.
    viewport()->update();
}

void FrameStripView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scroll range and page step depend on the viewport width, so both are worked out again.
    updateScrollRange();
}

} // namespace tavrel
