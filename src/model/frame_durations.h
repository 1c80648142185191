#pragma once

#include "model/frame_sequence.h"
#include "model/frame_timing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// How long one frame shows at the frame rate, in milliseconds (a rate of 0 or less counts as
/// one frame a second).
double frameRatePeriodMs(double fps);

/// How long each entry of the sequence shows, in milliseconds: its timing where the sequence
/// has one for that position, else the frame rate's period. The exports that write frame times
/// all ask here.
std::vector<double> sequenceFrameDurationsMs(const FrameSequence& sequence,
                                             const SequenceTimings& timings, double fps);

/// Whether the sequence has any timing of its own.
bool hasOwnTimings(const FrameSequence& sequence, const SequenceTimings& timings);

/// How long the frame at one position of a sequence is shown, in milliseconds. With timings in
/// use and a usable timing at that position (finite, above 0; longer than an hour counts as an
/// hour), that duration; otherwise the frame rate's 1000 / fps. 0 when nothing gives a duration
/// (no timing and a rate not above 0).
double frameDurationMs(std::size_t sequencePosition, const std::vector<FrameTimingPtr>* timings,
                       double fps, bool useTimings);

/// The durations of the cells an animation plays, in the order of `buildExportList`: without an
/// active sequence every one of cellCount cells at the frame rate; with one, an entry for each of
/// its indices that names a cell, taken from the timing at that index's position.
std::vector<double> animationFrameDurationsMs(std::size_t cellCount,
                                              const std::optional<FrameSequence>& activeSequence,
                                              const std::vector<FrameTimingPtr>* timings,
                                              double fps, bool useTimings);

/// The sum of the durations, in milliseconds.
double totalDurationMs(const std::vector<double>& durationsMs);

} // namespace tavrel
