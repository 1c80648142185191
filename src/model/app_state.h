#pragma once

#include "model/frame_rect.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"

#include <cstdint>
#include <vector>

namespace tavrel {

/// An undo snapshot of the grid, the cells, the sequences and their timings.
/// The timing lists are shared with the sprite sheet tester (one level deep copy).
struct AppState {
    double frameWidth = 64.0;
    double frameHeight = 64.0;
    double sheetOffsetX = 0.0;
    double sheetOffsetY = 0.0;
    double horizontalSpacing = 0.0;
    double verticalSpacing = 0.0;
    std::int64_t columns = 3;
    std::int64_t rows = 4;
    double imageScale = 1.0;
    FrameList frames;
    std::vector<FrameSequence> sequences;
    SequenceTimings sequenceTimings;
};

} // namespace tavrel
