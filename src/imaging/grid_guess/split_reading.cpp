#include "imaging/grid_guess/split_reading.h"

#include <cstddef>
#include <cstdlib>

namespace tavrel {

namespace {

/// The most equal parts a single cell is split into.
constexpr int kMostParts = 4;
/// How far, in pixels, the content of one part may start or end off where the first part's does.
constexpr int kAlikeSlack = 2;

} // namespace

std::optional<AxisGuess> splitReading(const std::vector<int>& counts, const AxisGuess& axis) {
    const int n = static_cast<int>(counts.size());
    if (axis.count != 1 || axis.offset != 0 || axis.size != n) {
        return std::nullopt;
    }
    for (int parts = 2; parts <= kMostParts; ++parts) {
        const int part = n / parts;
        if (n % parts != 0 || part < kMinPitch) {
            continue;
        }
        // No content runs across a part's start, each part holds some, and where it starts and
        // ends in its part keeps to the first part's.
        bool splits = true;
        int firstStart = -1;
        int firstEnd = -1;
        for (int k = 0; k < parts && splits; ++k) {
            const int from = k * part;
            splits = from == 0 || counts[static_cast<std::size_t>(from - 1)] == 0 ||
                     counts[static_cast<std::size_t>(from)] == 0;
            int start = -1;
            int end = -1;
            for (int i = 0; i < part; ++i) {
                if (counts[static_cast<std::size_t>(from + i)] != 0) {
                    start = start < 0 ? i : start;
                    end = i;
                }
            }
            if (k == 0) {
                firstStart = start;
                firstEnd = end;
            }
            splits = splits && start >= 0 && std::abs(start - firstStart) <= kAlikeSlack &&
                     std::abs(end - firstEnd) <= kAlikeSlack;
        }
        if (splits) {
            AxisGuess split = axis;
            split.size = part;
            split.count = parts;
            // Lines of background part them, and their content keeps to one place in each.
            split.gapped = true;
            split.repetition = 1.0;
            return split;
        }
    }
    return std::nullopt;
}

} // namespace tavrel
