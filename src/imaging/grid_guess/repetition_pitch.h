#pragma once

#include <vector>

namespace tavrel {

/// Pearson correlation of the profile with itself shifted by p.
double shiftedCorrelation(const std::vector<int>& x, int p);

/// The repeating pitch of the content between first and last, or 0 when nothing repeats. Any
/// smooth profile correlates with itself at small shifts, so only a peak that rises well above
/// the lowest correlation before it counts. repetition gets the correlation at the pitch, or at
/// a multiple of it where that is higher.
int findPitch(const std::vector<int>& counts, int first, int last, double& repetition);

} // namespace tavrel
