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
/// The numbers' size on cells large enough for it, and the smallest size drawn at all.
inline constexpr int kCellLabelPixelSize = 12;
inline constexpr int kSmallestCellLabel = 7;
/// The number's top-left corner sits this far right of and below the cell's top-left corner
/// (for numbers of kCellLabelPixelSize; smaller numbers sit closer, cellLabelInset).
inline constexpr double kCellLabelInset = 4.0;

/// The font of the cell numbers: bold, unaffected by the system's text scaling.
QFont cellLabelFont(int pixelSize = kCellLabelPixelSize);
/// The size of the numbers on cells shown w x h pixels: kCellLabelPixelSize on cells of 27
/// pixels and more, smaller on smaller cells, and 0 (no numbers) on cells under 16 pixels,
/// which even the smallest number would mostly cover.
int cellLabelPixelSize(double w, double h);
/// How far a number of that size sits in from its cell's top-left corner.
double cellLabelInset(int pixelSize);

/// Draws the sheet: the image at (0, 0), `enlarge` screen pixels per image pixel, with
/// nearest-neighbour sampling over a checkerboard where it can be see-through, then the cells
/// at the given positions of frames, in that order (each outlined and numbered, later ones on
/// top), at the same enlargement but with outlines and numbers of their usual size. exposed is
/// in the painter's coordinates; only the part of the image inside it is drawn. decorations
/// draws the outlines and numbers and keeps what it prepares for the next paints. Returns the
/// number of cells drawn.
std::size_t paintSheetAndGrid(QPainter& painter, const QImage& image,
                              const std::vector<FrameRect>& frames,
                              std::span<const std::size_t> cells, const QRectF& exposed,
                              CellDecorations& decorations, int enlarge = 1);

/// Draws a sheet and its grid, visiting only the cells whose painting touches the exposed
/// area. Holds the image and the list (shared, not copied); an index of the list and the cell
/// decorations are built on the first paint, the decorations again when the label font
/// changes.
class SpriteSheetPainter {
public:
    SpriteSheetPainter() = default;
    SpriteSheetPainter(const QImage& image, const FrameList& frames);

    /// Draws what lies inside exposed, `enlarge` screen pixels per image pixel (exposed in
    /// those enlarged coordinates); returns the number of cells drawn. The numbers' size
    /// follows the cells' size as shown.
    std::size_t paint(QPainter& painter, const QRectF& exposed, int enlarge = 1);
    /// Draws every cell, whatever is exposed.
    std::size_t paintAll(QPainter& painter);

    /// True when image or frames is another object than the ones this painter draws (image
    /// cacheKey, list pointer): identity, not content.
    bool differsFrom(const QImage& image, const FrameList& frames) const;

    const QImage& image() const { return m_image; }
    const FrameList& frames() const { return m_frames; }

private:
    CellDecorations& decorations(int enlarge);

    QImage m_image;
    FrameList m_frames;
    std::unique_ptr<SheetCellIndex> m_index;
    std::vector<std::size_t> m_visible;
    std::unique_ptr<CellDecorations> m_decorations;
};

/// The sheet panel's painter; it draws exactly what the full-screen canvas draws.
using SpriteSheetGridPainter = SpriteSheetPainter;

} // namespace tavrel
