#pragma once

#include "imaging/gif_indexed_frame.h"

#include <vector>

namespace tavrel {

/// A global colour table for the frames: the colours their pixels use (see-through pixels
/// aside), first those of the frame with the fewest colours, then the others of the frame with
/// the next fewest, and so on; when there are more than 256, the first frame's colours. Frames
/// whose colours it lacks bring their own table.
std::vector<Rgb> sharedGifPalette(const std::vector<IndexedFrame>& frames);

} // namespace tavrel
