#pragma once

#include "model/frame_rect.h"
#include "ui/common/cell_decorations.h"
#include "ui/common/sheet_cell_index.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace tavrel {

/// Outline colour of a cell: the blue 0xFF2196F3 at alpha 179.
inline constexpr QRgb kCellOutlineColor = 0xB32196F3;
inline constexpr double kCellOutlineWidth = 1.5;
/// Background behind a cell's number: black at alpha 128.
inline constexpr QRgb kCellLabelBackground = 0x80000000;
/// The number's top-left corner sits this far right of and below the cell's top-left corner.
inline constexpr double kCellLabelInset = 4.0;

/// The font of the cell numbers: bold, 12 pixels, unaffected by the system's text scaling.
QFont cellLabelFont();

/// Draws the sheet in picture coordinates: the image at (0, 0) at its natural size with
/// nearest-neighbour sampling, then the cells at the given positions of frames, in that order
/// (each outlined and numbered, later ones on top). Only the part of the image inside exposed
/// is drawn. decorations draws the outlines and numbers and keeps what it prepares for the next
/// paints. Returns the number of cells drawn.
std::size_t paintSheetAndGrid(QPainter& painter, const QImage& image,
                              const std::vector<FrameRect>& frames,
                              std::span<const std::size_t> cells, const QRectF& exposed,
                              CellDecorations& decorations);

/// Draws a sheet and its grid, visiting only the cells whose painting touches the exposed
/// area. Holds the image and the list (shared, not copied); an index of the list and the cell
/// decorations are built on the first paint, the decorations again when the label font
/// changes.
class SpriteSheetPainter {
public:
    SpriteSheetPainter() = default;
    SpriteSheetPainter(const QImage& image, const FrameList& frames);

    /// Draws what lies inside exposed (picture coordinates); returns the number of cells drawn.
    std::size_t paint(QPainter& painter, const QRectF& exposed);
    /// Draws every cell, whatever is exposed.
    std::size_t paintAll(QPainter& painter);

    /// True when image or frames is another object than the ones this painter draws (image
    /// cacheKey, list pointer): identity, not content.
    bool differsFrom(const QImage& image, const FrameList& frames) const;

    const QImage& image() const { return m_image; }
    const FrameList& frames() const { return m_frames; }

private:
    CellDecorations& decorations();

    QImage m_image;
    FrameList m_frames;
    std::unique_ptr<SheetCellIndex> m_index;
    std::vector<std::size_t> m_visible;
    std::unique_ptr<CellDecorations> m_decorations;
};

/// The sheet panel's painter; it draws exactly what the full-screen canvas draws.
using SpriteSheetGridPainter = SpriteSheetPainter;

} // namespace tavrel
