#pragma once

#include "model/frame_rect.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace tavrel {

/// Cuts one cell out of the sheet as a picture of its own (non-premultiplied ARGB32), of
/// trunc(width) x trunc(height) pixels. Destination pixel (x, y) takes the sheet pixel under
/// the point (left + x + 0.5, top + y + 0.5), so fractional cell positions are kept and no
/// smoothing happens; parts of the cell outside the sheet stay transparent. A cell without
/// pixels, or one too large to hold in memory, gives a null image.
QImage extractFrameImage(const QImage& sheet, const FrameRect& cell);

/// Whether extractFrameImage gives a picture for the cell (it may still fail for want of
/// memory): the cell holds at least one pixel and is not too large to hold in memory.
bool cellMakesPicture(const FrameRect& cell);

/// Why no cell of the list would give a picture of the sheet, if none would: cells of less
/// than one pixel, cells too large to hold in memory, or cells lying wholly outside a sheet of
/// the given size. Each text starts with "No frames to export: ". Nothing when at least one
/// cell shows part of the sheet.
std::optional<QString> cellsWithoutPictures(const std::vector<FrameRect>& cells,
                                            const QSize& sheet);

} // namespace tavrel
