#pragma once

#include "model/frame_rect.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <cstdint>
#include <set>

namespace tavrel {

/// The selection card's row of cell tiles: one view over all the cells that paints only the
/// tiles in sight, so a sheet of 65,536 cells costs what a dozen do. Scrolls sideways with
/// the scroll bar and the wheel.
///
/// It takes the keyboard focus (Tab or a click) and then has a current tile, outlined:
/// Left and Right (Home and End) move it, Space toggles it, Shift with a move extends the
/// selection to the tile moved to, and Ctrl+A selects every tile.
class FrameStripView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kTileWidth = 100;
    static constexpr int kTileGap = 8;
    static constexpr int kStripHeight = 120;
    static constexpr int kTilePitch = kTileWidth + kTileGap;

    explicit FrameStripView(QWidget* parent = nullptr);

    /// The sheet and its cells; repaints only when either is another one.
    void setCells(const QImage& image, FrameList frames);
    /// The selected positions, owned by the caller and read at each paint.
    void setSelection(const std::set<std::int64_t>* selection);

    /// The tile under a point of the viewport, or -1.
    std::int64_t tileAt(const QPoint& viewportPos) const;
    /// Tile i in viewport coordinates.
    QRect tileRect(std::int64_t index) const;
    /// Tiles drawn by the last paint.
    int lastPaintedTiles() const { return m_lastPaintedTiles; }
    /// Scrolls so that tile i is in sight.
    void scrollToTile(std::int64_t index);
    /// The tile the keyboard acts on, or -1 before the strip had the focus or any click.
    std::int64_t currentTile() const { return m_current; }

signals:
    /// A tile was clicked; `extendRange` when shift was held.
    void tileTapped(std::int64_t index, bool extendRange);
    /// Shift with an arrow moved the current tile from `from` to `index`.
    void selectionExtended(std::int64_t index, std::int64_t from);
    /// Ctrl+A.
    void selectAllRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateScrollRange();
    void paintTile(QPainter& painter, std::int64_t index, const QRect& tile) const;
    void paintFocusMark(QPainter& painter, const QRect& tile) const;
    std::int64_t count() const;
    /// Makes tile i current and scrolls only as far as needed to show it whole.
    void setCurrentTile(std::int64_t index);

    QImage m_image;
    FrameList m_frames;
    const std::set<std::int64_t>* m_selection = nullptr;
    int m_lastPaintedTiles = 0;
    std::int64_t m_current = -1;
};

} // namespace tavrel
