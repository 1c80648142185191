#pragma once

#include "model/frame_sequence.h"
#include "model/frame_timing.h"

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

} // namespace tavrel
