#pragma once

#include "base/time_format.h"
#include "model/frame_rect.h"
#include "model/frame_sequence.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrel {

/// The id for a sequence made at `now`: the time in milliseconds since the epoch, or, when a
/// sequence already holds that id (two made within one millisecond), the next number no
/// sequence holds.
QString uniqueSequenceId(TimePoint now, const std::vector<FrameSequence>& existing);

/// True when some sequence holds the id.
bool hasSequenceId(const std::vector<FrameSequence>& sequences, const QString& id);

/// The cells the preview plays: every cell without a sequence; otherwise the sequence's
/// indices in their order, each naming a cell (indices outside the cells are skipped,
/// repeated ones repeat). Without a sequence the list itself is handed back, not a copy.
FrameList previewFrames(const FrameList& frames, const std::optional<FrameSequence>& sequence);

} // namespace tavrel
