#pragma once

#include "models/frame_rect.h"

#include <QImage>

namespace tavrel {

/// Cuts one cell out of the sheet as a picture of its own (non-premultiplied ARGB32), of
/// trunc(width) x trunc(height) pixels. Destination pixel (x, y) takes the sheet pixel under
/// the point (left + x + 0.5, top + y + 0.5), so fractional cell positions are kept and no
/// smoothing happens; parts of the cell outside the sheet stay transparent. A cell without
/// pixels, or one too large to hold in memory, gives a null image.
QImage extractFrameImage(const QImage& sheet, const FrameRect& cell);

} // namespace tavrel
