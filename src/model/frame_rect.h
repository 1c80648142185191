#pragma once

#include "base/json.h"

#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrel {

/// One grid cell of the sheet, in pixels of the shown image. Immutable once made.
///
/// A cell keeps the grid's cell size as given; its right and bottom edges are derived from
/// it. Subtracting edges instead would lose a pixel to rounding at some fractional offsets
/// (0.3 + 96 + 32 - (0.3 + 96) is just below 32).
struct FrameRect {
    std::int64_t index = 0;
    std::int64_t row = 0;
    std::int64_t col = 0;
    double left = 0;
    double top = 0;
    double cellWidth = 0;
    double cellHeight = 0;

    double width() const { return cellWidth; }
    double height() const { return cellHeight; }
    double right() const { return left + cellWidth; }
    double bottom() const { return top + cellHeight; }
    QRectF rect() const { return QRectF(left, top, cellWidth, cellHeight); }

    /// Members "index", "row", "col", "x", "y", "width", "height"; the last four are
    /// truncated toward zero.
    Json toMap() const;

    bool operator==(const FrameRect&) const = default;
};

/// The cell list is shared and never changed in place: a new grid is a new list, so views
/// compare pointers to know whether they must repaint.
using FrameList = std::shared_ptr<const std::vector<FrameRect>>;

} // namespace tavrel
