/*
 * Draws a sprite sheet image and its frame cells through a QPainter, limiting the image to the
 * exposed rectangle and visiting only the cells an index reports as touching it.
 * SpriteSheetPainter builds its SheetCellIndex on the first paint of a non-empty list, padding
 * each cell by paintReach so outlines and numbers that spill past a cell still count as touching.
 * It rebuilds its CellDecorations when the label size taken from the first cell, or the label
 * font, changes. paint and paintAll both end in paintSheetAndGrid, which draws the image and then
 * the cells in the order given, reusing m_visible as the buffer of cell positions.
 */
#include "ui/common/sprite_sheet_painter.h"

#include "ui/common/checkerboard.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavrel {

namespace {

// How far a cell's painting reaches beyond its rectangle: half the outline plus a pixel of
// anti-aliasing, and on the right and bottom the widest number the list holds.
QMarginsF paintReach(const std::vector<FrameRect>& frames) {
    // Measured at the default size of 12 pixels, the largest the numbers are drawn at.
    const QFontMetricsF metrics(cellLabelFont());
    // The widest of the ten digits bounds every number of a given length, whatever its digits.
    double widestDigit = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(QChar(digit)));
    }
    // Both start at 0, so only negative indices lower lowest, and an empty list gives a length of
    // 1.
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    for (const FrameRect& cell : frames) {
        lowest = std::min(lowest, cell.index);
        highest = std::max(highest, cell.index);
    }
    // Characters of the longer extreme, a minus sign included; e.g. indices 0..123 give 3, and the
    // advance of one dash is added in every case.
    const auto length = std::max(QString::number(lowest).size(), QString::number(highest).size());
    const double labelWidth =
        widestDigit * static_cast<double>(length) + metrics.horizontalAdvance(QChar('-'));
    // 1.5 / 2 + 1 = 1.75 pixels on every side.
    const double stroke = kCellOutlineWidth / 2 + 1;
    // Left and top reach only the stroke; right and bottom reach the inset of 4, the label and a
    // pixel, e.g. 4 + 25 + 1 = 30 for a 25-pixel-wide label.
    return QMarginsF(stroke, stroke, std::max(stroke, kCellLabelInset + labelWidth + 1),
                     std::max(stroke, kCellLabelInset + metrics.height() + 1));
}

} // namespace

QFont cellLabelFont(int pixelSize) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

// The label is sized from the shorter side of the cell as shown.
int cellLabelPixelSize(double w, double h) {
    const double side = std::min(w, h);
    // Written as !(side > 0) so that zero, negative and NaN sides all give no numbers.
    if (!(side > 0)) {
        return 0;
    }
    // 45% of the side, floored and capped at 12; e.g. side 20 gives 9, side 27 gives 12, and side
    // 15 gives 6, which the test below turns into 0.
    const int size =
        static_cast<int>(std::min<double>(kCellLabelPixelSize, std::floor(side * 0.45)));
    return size < kSmallestCellLabel ? 0 : size;
}

double cellLabelInset(int pixelSize) {
    // Scales the 4-pixel inset with the size, e.g. size 9 gives round(4 * 9 / 12) = 3, and size 0
    // gives 0.
    return std::round(kCellLabelInset * pixelSize / kCellLabelPixelSize);
}

std::size_t paintSheetAndGrid(QPainter& painter, const QImage& image,
                              const std::vector<FrameRect>& frames,
                              std::span<const std::size_t> cells, const QRectF& exposed,
                              CellDecorations& decorations, int enlarge) {
    // Everything drawn below sits between save and restore, so the render hint and the
    // decorations' pens and brushes do not leak into the caller's painter.
    painter.save();
    if (!image.isNull()) {
        // Nearest-neighbour sampling keeps each enlarged image pixel a sharp block.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const double k = enlarge;
        // exposed is divided back into image pixels, widened to whole pixels and clipped to the
        // image; e.g. enlarge 4 and exposed (10, 10, 20, 20) give (2.5, 2.5, 5, 5), then part (2,
        // 2, 6, 6) and target (8, 8, 24, 24).
        const QRect part = QRectF(exposed.topLeft() / k, exposed.size() / k)
                               .toAlignedRect()
                               .intersected(image.rect());
        if (!part.isEmpty()) {
            const QRectF target(part.x() * k, part.y() * k, part.width() * k, part.height() * k);
            if (image.hasAlphaChannel()) {
                // The checkerboard goes only under images with an alpha channel.
                paintCheckerboard(painter, target);
            }
            painter.drawImage(target, image, part);
        }
    }
    // begin runs before the first draw, even when there are no cells.
    decorations.begin(painter);
    for (const std::size_t i : cells) {
        decorations.draw(painter, frames[i], enlarge);
    }
    painter.restore();
    // The count is the number of positions passed in, each of which was drawn.
    return cells.size();
}

SpriteSheetPainter::SpriteSheetPainter(const QImage& image, const FrameList& frames)
    : m_image(image), m_frames(frames) {}

// Without a list or with an empty one, the numbers keep the full 12-pixel size.
CellDecorations& SpriteSheetPainter::decorations(int enlarge) {
    // The cells of a grid share one size, so the first one sets the numbers' size.
    const int size = m_frames && !m_frames->empty()
                         ? cellLabelPixelSize(m_frames->front().width() * enlarge,
                                              m_frames->front().height() * enlarge)
                         : kCellLabelPixelSize;
    // A size of 0 means no numbers, so the font is compared at size 1 at least. A default QFont
    // follows the application font, so a new application font also forces a rebuild.
    if (!m_decorations || m_decorations->labelPixelSize() != size ||
        m_decorations->font() != cellLabelFont(std::max(size, 1))) {
        m_decorations = std::make_unique<CellDecorations>(size);
    }
    return *m_decorations;
}

std::size_t SpriteSheetPainter::paint(QPainter& painter, const QRectF& exposed, int enlarge) {
    // Values below 1 count as 1, which also keeps the divisions by enlarge below finite.
    enlarge = std::max(enlarge, 1);
    // Without cells only the image is drawn, and no index is built.
    if (!m_frames || m_frames->empty()) {
        return paintSheetAndGrid(painter, m_image, {}, {}, exposed, decorations(enlarge), enlarge);
    }
    // The index is built once, from the list this painter holds.
    if (!m_index) {
        m_index = std::make_unique<SheetCellIndex>(*m_frames, paintReach(*m_frames));
    }
    // The index is queried in image coordinates, and it refills m_visible with the positions of
    // the touching cells.
    m_index->cellsTouching(QRectF(exposed.topLeft() / enlarge, exposed.size() / enlarge),
                           m_visible);
    return paintSheetAndGrid(painter, m_image, *m_frames, m_visible, exposed, decorations(enlarge),
                             enlarge);
}

// Draws the whole image at enlargement 1 with every cell, using no index.
std::size_t SpriteSheetPainter::paintAll(QPainter& painter) {
    const QRectF everything(m_image.rect());
    if (!m_frames) {
        return paintSheetAndGrid(painter, m_image, {}, {}, everything, decorations(1));
    }
    // Positions 0..n-1 in list order, so later cells are drawn on top; an empty list gives no
    // positions.
    m_visible.resize(m_frames->size());
    std::iota(m_visible.begin(), m_visible.end(), std::size_t{0});
    return paintSheetAndGrid(painter, m_image, *m_frames, m_visible, everything, decorations(1));
}

bool SpriteSheetPainter::differsFrom(const QImage& image, const FrameList& frames) const {
    // cacheKey identifies the image's data object, and the list is compared by pointer.
    return image.cacheKey() != m_image.cacheKey() || frames.get() != m_frames.get();
}

} // namespace tavrel
