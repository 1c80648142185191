#pragma once

#include "imaging/gif_indexed_frame.h"

#include <vector>

namespace tavrel {

/// The colours the frames' pixels use (see-through pixels aside), for a global colour table:
/// first those of the frame with the fewest colours, then the others of the frame with the
/// next fewest, and so on. Empty when there are more than 256.
std::vector<Rgb> sharedGifPalette(const std::vector<IndexedFrame>& frames);

} // namespace tavrel
