#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <functional>
#include <vector>

namespace tavrel {

/// A read-only view of a long text in a fixed-pitch font that lays out only the lines in
/// sight: the export text of a sheet of 65,536 cells has hundreds of thousands of lines,
/// which a document-based editor takes seconds to take in. The user selects with the mouse
/// (shift extends) or Ctrl+A and copies with Ctrl+C or the context menu.
class ExportTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;

    explicit ExportTextView(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    /// Shown while the text is empty.
    void setPlaceholderText(const QString& text);
    /// Where copied text goes.
    void setCopyHandler(std::function<void(const QString&)> copy) { m_copy = std::move(copy); }

    QString selectedText() const;
    void selectAll();
    /// Selects from (line, column) to (line, column), both counted from 0.
    void select(qsizetype fromLine, qsizetype fromColumn, qsizetype toLine, qsizetype toColumn);
    void copySelection() const;
    qsizetype lineCount() const { return static_cast<qsizetype>(m_lineStarts.size()); }
    /// Lines drawn by the last paint.
    int lastPaintedLines() const { return m_lastPaintedLines; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// A place in the text: character offset.
    qsizetype offsetAt(const QPoint& viewportPos) const;
    qsizetype lineLength(qsizetype line) const;
    void updateScrollRanges();
    int charWidth() const;
    int lineHeight() const;

    QString m_text;
    QString m_placeholder;
    std::vector<qsizetype> m_lineStarts;
    qsizetype m_longestLine = 0;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    std::function<void(const QString&)> m_copy;
    int m_lastPaintedLines = 0;
};

} // namespace tavrel
