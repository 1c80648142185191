#pragma once

#include "core/json.h"

#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrel {

/// One grid cell of the sheet, in pixels of the shown image. Immutable once made.
struct FrameRect {
    std::int64_t index = 0;
    std::int64_t row = 0;
    std::int64_t col = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    QRectF rect() const { return QRectF(left, top, width(), height()); }

    /// Members "index", "row", "col", "x", "y", "width", "height"; the last four are
    /// truncated toward zero.
    Json toMap() const;

    bool operator==(const FrameRect&) const = default;
};

/// The cell list is shared and never changed in place: a new grid is a new list, so views
/// compare pointers to know whether they must repaint.
using FrameList = std::shared_ptr<const std::vector<FrameRect>>;

} // namespace tavrel
