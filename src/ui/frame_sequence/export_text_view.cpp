/*
 * Implements a read-only text viewer that keeps the whole text in one string, plus a table of line
 * start offsets, and paints only the lines that fall in the area being repainted. setText rebuilds
 * that table and the longest line length, and updateScrollRanges turns them into scroll bar ranges
 * using one fixed character width and line height. The selection is a pair of character offsets,
 * anchor and cursor. Mouse presses and drags set it through offsetAt, and selectAll and select set
 * it directly. paintEvent shades it, and copySelection hands the selected substring to the copy
 * handler. Layout treats every character as one 'M' wide.
 */
#include "ui/frame_sequence/export_text_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tavrel {

namespace {
const QColor kBackground = QColor::fromRgba(0xFFFAFAFA);
const QColor kSelection = QColor::fromRgba(0xFFBBDEFB);
} // namespace

ExportTextView::ExportTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("exportTextView"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    mono.setPointSize(12);
    setFont(mono);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { border: 1px solid #9E9E9E; border-radius: "
                                 "4px; background: #FAFAFA; }"));
    m_lineStarts.push_back(0);
}

int ExportTextView::charWidth() const {
    // Every character is laid out at the width of 'M'. The floor of 1 keeps the divisions in
    // offsetAt from dividing by zero.
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

int ExportTextView::lineHeight() const {
    // Also a divisor in paintEvent and offsetAt, hence the floor of 1.
    return std::max(1, fontMetrics().lineSpacing());
}

// Each '\n' closes a line, and the next line starts one past it; e.g. "ab\ncde" gives starts {0,
// 3} and a longest line of 3, while "ab\n" gives starts {0, 3} and an empty second line.
void ExportTextView::setText(const QString& text) {
    m_text = text;
    m_lineStarts.clear();
    m_lineStarts.push_back(0);
    m_longestLine = 0;
    const QChar* chars = m_text.constData();
    const qsizetype n = m_text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (chars[i] == QLatin1Char('\n')) {
            m_longestLine = std::max(m_longestLine, i - m_lineStarts.back());
            m_lineStarts.push_back(i + 1);
        }
    }
    // The last line has no closing newline, so it is measured to the end of the text.
    m_longestLine = std::max(m_longestLine, n - m_lineStarts.back());
    // Old offsets could lie past the end of the new text, so the selection restarts empty at
    // offset 0.
    m_anchor = m_cursor = 0;
    updateScrollRanges();
    viewport()->update();
}

void ExportTextView::setPlaceholderText(const QString& text) {
    m_placeholder = text;
    viewport()->update();
}

qsizetype ExportTextView::lineLength(qsizetype line) const {
    const qsizetype start = m_lineStarts[static_cast<std::size_t>(line)];
    const qsizetype end = line + 1 < lineCount()
                              ? m_lineStarts[static_cast<std::size_t>(line + 1)] - 1
                              : m_text.size();
    return end - start;
}

void ExportTextView::updateScrollRanges() {
    // Computed in 64 bits and clamped to the scroll bar's int range. Content shorter than the
    // viewport gives a range of 0, which means no scrolling.
    const qint64 height = qint64(lineCount()) * lineHeight() + 2 * kPadding;
    const qint64 width = qint64(m_longestLine) * charWidth() + 2 * kPadding;
    const auto clampInt = [](qint64 v) {
        return static_cast<int>(std::clamp<qint64>(v, 0, INT_MAX));
    };
    verticalScrollBar()->setRange(0, clampInt(height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(lineHeight());
    horizontalScrollBar()->setRange(0, clampInt(width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth() * 4);
}

void ExportTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport size feeds both the ranges and the page steps, so they are recomputed on every
    // resize.
    updateScrollRanges();
}

void ExportTextView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), kBackground);
    p.setFont(font());
    // An empty text shows the placeholder and counts as no lines painted.
    if (m_text.isEmpty()) {
        p.setPen(QColor(0xFF9E9E9E));
        p.drawText(QPoint(kPadding, kPadding + fontMetrics().ascent()), m_placeholder);
        m_lastPaintedLines = 0;
        return;
    }
    const int lh = lineHeight();
    const int cw = charWidth();
    const qint64 top = verticalScrollBar()->value() - kPadding;
    const int left = kPadding - horizontalScrollBar()->value();
    const qsizetype first = std::max<qint64>(0, (top + event->rect().top()) / lh);
    // Clamped to the last line, so blank space below the text paints no lines.
    const qsizetype last = std::min<qint64>(lineCount() - 1, (top + event->rect().bottom()) / lh);
    const qsizetype selFrom = std::min(m_anchor, m_cursor);
    const qsizetype selTo = std::max(m_anchor, m_cursor);
    int painted = 0;
    for (qsizetype line = first; line <= last; ++line) {
        const qsizetype start = m_lineStarts[static_cast<std::size_t>(line)];
        const qsizetype length = lineLength(line);
        const int y = static_cast<int>(qint64(line) * lh - top);
        // The bounds are inclusive, so an empty line, or a line end inside the selection, is still
        // shaded.
        if (selFrom < selTo && selFrom <= start + length && selTo >= start) {
            const qsizetype a = std::max(selFrom, start) - start;
            const qsizetype b = std::min(selTo, start + length) - start;
            // A selected line break shows as a little extra width.
            const int extra = selTo > start + length ? cw / 2 : 0;
            p.fillRect(QRect(left + int(a) * cw, y, int(b - a) * cw + extra, lh), kSelection);
        }
        p.setPen(Qt::black);
        // One drawText per visible line, shifted left by the horizontal scroll.
        p.drawText(QPoint(left, y + fontMetrics().ascent()), m_text.mid(start, length));
        ++painted;
    }
    m_lastPaintedLines = painted;
}

qsizetype ExportTextView::offsetAt(const QPoint& pos) const {
    // Inverts the paint mapping. y is clamped to an existing line, and x is rounded to the nearest
    // character boundary; e.g. with a width of 8, x 13 gives (13 + 4) / 8 = column 2. Clicks past
    // a line's end land at that end.
    const qint64 y = qint64(pos.y()) + verticalScrollBar()->value() - kPadding;
    const qsizetype line = std::clamp<qint64>(y / lineHeight(), 0, lineCount() - 1);
    const qint64 x = qint64(pos.x()) + horizontalScrollBar()->value() - kPadding;
    const qsizetype column =
        std::clamp<qint64>((x + charWidth() / 2) / charWidth(), 0, lineLength(line));
    return m_lineStarts[static_cast<std::size_t>(line)] + column;
}

void ExportTextView::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class, so a right click still reaches contextMenuEvent.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_cursor = offsetAt(event->position().toPoint());
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
        m_anchor = m_cursor;
    }
    viewport()->update();
}

void ExportTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Dragging past an edge scrolls on.
    if (pos.y() < 0) {
        // One line per move event outside the viewport; the scroll bar's range stops it at either
        // end.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - lineHeight());
    } else if (pos.y() > viewport()->height()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + lineHeight());
    }
    m_cursor = offsetAt(pos);
    viewport()->update();
}

void ExportTextView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Other keys, such as the arrows and Page Up or Page Down, go to the base scroll area, which
    // scrolls the view.
    QAbstractScrollArea::keyPressEvent(event);
}

void ExportTextView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives on the stack; exec blocks until it closes. Copy is greyed out while the
    // selection is empty.
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"), this, &ExportTextView::copySelection);
    copy->setEnabled(m_anchor != m_cursor);
    menu.addAction(QStringLiteral("Select All"), this, &ExportTextView::selectAll);
    menu.exec(event->globalPos());
}

QString ExportTextView::selectedText() const {
    // The order of anchor and cursor does not matter; anchor 10 with cursor 4 yields mid(4, 6).
    const qsizetype from = std::min(m_anchor, m_cursor);
    return m_text.mid(from, std::max(m_anchor, m_cursor) - from);
}

void ExportTextView::selectAll() {
    m_anchor = 0;
    m_cursor = m_text.size();
    viewport()->update();
}

void ExportTextView::select(qsizetype fromLine, qsizetype fromColumn, qsizetype toLine,
                            qsizetype toColumn) {
    // Out-of-range lines clamp to the first or last line and columns to that line's length; e.g.
    // column 99 on a 5-character line selects up to that line's end. The anchor may lie after the
    // cursor.
    const auto at = [this](qsizetype line, qsizetype column) {
        line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
        return m_lineStarts[static_cast<std::size_t>(line)] +
               std::clamp<qsizetype>(column, 0, lineLength(line));
    };
    m_anchor = at(fromLine, fromColumn);
    m_cursor = at(toLine, toColumn);
    viewport()->update();
}

void ExportTextView::copySelection() const {
    // Copies nothing while the selection is empty or no handler is set.
    if (m_anchor != m_cursor && m_copy) {
        m_copy(selectedText());
    }
}

} // namespace tavrel
