#include "model/frame_durations.h"

#include <cmath>

namespace tavrel {

double frameRatePeriodMs(double fps) {
    return fps > 0 && std::isfinite(fps) ? 1000.0 / fps : 1000.0;
}

bool hasOwnTimings(const FrameSequence& sequence, const SequenceTimings& timings) {
    const auto found = timings.find(sequence.id);
    return found != timings.end() && found->second && !found->second->empty();
}

std::vector<double> sequenceFrameDurationsMs(const FrameSequence& sequence,
                                             const SequenceTimings& timings, double fps) {
    std::vector<double> durations(sequence.frames.size(), frameRatePeriodMs(fps));
    const auto found = timings.find(sequence.id);
    if (found == timings.end() || !found->second) {
        return durations;
    }
    const std::vector<FrameTimingPtr>& list = *found->second;
    // The timing editor keeps one timing per position of the sequence, in order.
    for (size_t i = 0; i < durations.size() && i < list.size(); ++i) {
        if (list[i] && std::isfinite(list[i]->durationMs) && list[i]->durationMs > 0) {
            durations[i] = list[i]->durationMs;
        }
    }
    return durations;
}

} // namespace tavrel
