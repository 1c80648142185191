/*
 * Works out how long each frame of a sequence or animation shows, in milliseconds, from
 * per-position timings, with the frame rate as the fallback. sequenceFrameDurationsMs and
 * frameDurationMs both look timings up by position in the sequence, not by cell index.
 * animationFrameDurationsMs calls frameDurationMs in the order in which buildExportList writes
 * cells.
 */
#include "model/frame_durations.h"

#include "model/frame_timing_edit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavrel {

double frameRatePeriodMs(double fps) {
    // At 24 fps one frame lasts 1000 / 24 ≈ 41.67 ms; a rate of 0, a negative rate, NaN or
    // infinity gives 1000.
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
        // Unlike in frameDurationMs, a usable timing here is not capped at kMaxFrameDurationMs. A
        // null, non-finite or non-positive timing keeps the frame-rate period.
        if (list[i] && std::isfinite(list[i]->durationMs) && list[i]->durationMs > 0) {
            durations[i] = list[i]->durationMs;
        }
    }
    return durations;
}

double frameDurationMs(std::size_t sequencePosition, const std::vector<FrameTimingPtr>* timings,
                       double fps, bool useTimings) {
    if (useTimings && timings != nullptr && sequencePosition < timings->size()) {
        const FrameTimingPtr& timing = (*timings)[sequencePosition];
        if (timing && std::isfinite(timing->durationMs) && timing->durationMs > 0) {
            return std::min(timing->durationMs, kMaxFrameDurationMs);
        }
    }
    // This fallback gives 0 for an unusable rate, where frameRatePeriodMs gives 1000.
    return fps > 0 && std::isfinite(fps) ? 1000.0 / fps : 0.0;
}

std::vector<double> animationFrameDurationsMs(std::size_t cellCount,
                                              const std::optional<FrameSequence>& activeSequence,
                                              const std::vector<FrameTimingPtr>* timings,
                                              double fps, bool useTimings) {
    std::vector<double> durations;
    if (!activeSequence) {
        durations.assign(cellCount, frameDurationMs(0, nullptr, fps, false));
        return durations;
    }
    durations.reserve(activeSequence->frames.size());
    // p counts every position, including those skipped below, so timings stay matched to
    // positions: for frames {0, 9, 2} and 5 cells, the second entry takes the timing at position
    // 2.
    for (std::size_t p = 0; p < activeSequence->frames.size(); ++p) {
        const std::int64_t i = activeSequence->frames[p];
        if (i >= 0 && static_cast<std::uint64_t>(i) < cellCount) {
            durations.push_back(frameDurationMs(p, timings, fps, useTimings));
        }
    }
    return durations;
}

double totalDurationMs(const std::vector<double>& durationsMs) {
    return std::accumulate(durationsMs.begin(), durationsMs.end(), 0.0);
}

} // namespace tavrel
