/*
 * Helpers for frame sequences: looking up an id, making an id from the clock that steps past ids
 * already held, and choosing the cells the preview plays.
 */
#include "model/sequence_list.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace tavrel {

bool hasSequenceId(const std::vector<FrameSequence>& sequences, const QString& id) {
    return std::any_of(sequences.begin(), sequences.end(),
                       [&id](const FrameSequence& s) { return s.id == id; });
}

QString uniqueSequenceId(TimePoint now, const std::vector<FrameSequence>& existing) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    QString id = QString::number(ms);
    // Steps up one millisecond at a time: at 1000, with "1000" and "1001" held, the id is "1002".
    while (hasSequenceId(existing, id)) {
        id = QString::number(++ms);
    }
    return id;
}

FrameList previewFrames(const FrameList& frames, const std::optional<FrameSequence>& sequence) {
    if (!sequence) {
        // A null list becomes a fresh empty one, so callers never receive null.
        return frames ? frames : std::make_shared<const std::vector<FrameRect>>();
    }
    auto out = std::make_shared<std::vector<FrameRect>>();
    // A null list counts as zero cells, so every index is skipped and the list is never
    // dereferenced.
    const auto count = frames ? static_cast<std::int64_t>(frames->size()) : 0;
    out->reserve(sequence->frames.size());
    for (const std::int64_t index : sequence->frames) {
        if (index >= 0 && index < count) {
            out->push_back((*frames)[static_cast<std::size_t>(index)]);
        }
    }
    return out;
}

} // namespace tavrel
