#pragma once

#include "model/frame_rect.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// What an atlas export describes: the sheet written beside it as a picture, the cells written
/// (the export list) and the sequences with their timings.
struct AtlasExportInput {
    /// The picture's file name as the description names it, relative to the description.
    QString imageFileName;
    QSize imageSize;
    std::vector<FrameRect> cells;
    std::vector<FrameSequence> sequences;
    SequenceTimings timings;
    double fps = 10.0;
};

/// A sequence found as a run of consecutive entries of the written cells.
struct AtlasTag {
    /// Position of the sequence in AtlasExportInput::sequences.
    size_t sequence = 0;
    std::int64_t from = 0;
    std::int64_t to = 0;
};

/// Every sequence whose cells, in its order, appear one after the other in the written list (the
/// first such run), in the order of the sequences. Empty sequences have none.
std::vector<AtlasTag> atlasTags(const AtlasExportInput& input);

/// How long each written cell shows, in whole milliseconds (at least 1): from the timings of the
/// first tag covering it whose sequence has timings, else from the frame rate.
std::vector<std::int64_t> atlasFrameDurationsMs(const AtlasExportInput& input,
                                                const std::vector<AtlasTag>& tags);

/// Why the cells cannot be described as regions of the picture (a cell reaching past its edge or
/// without pixels), or nothing when they all can.
std::optional<QString> atlasCellProblem(const AtlasExportInput& input);

} // namespace tavrel
