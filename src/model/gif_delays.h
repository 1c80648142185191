#pragma once

#include <vector>

namespace tavrel {

/// The shortest delay written from frame durations, in hundredths of a second: browsers play
/// shorter delays slowly.
inline constexpr int kMinTimedGifDelay = 2;

/// GIF delays, in hundredths of a second, for frames shown for these milliseconds. Each delay is
/// the rounded running total minus what the frames before it took, so the total stays within
/// half a hundredth of the true total and three frames of 33 ms give 3, 4, 3 rather than
/// drifting; a delay never goes below kMinTimedGifDelay nor above 65535, and a later frame
/// gives back what a raised one took where it can.
std::vector<int> gifDelaysFromDurations(const std::vector<double>& durationsMs);

} // namespace tavrel
