#pragma once

#include "base/json.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrel {

/// Display time and easing of one cell within a sequence. Changed in place by the timing
/// editor, so lists hold shared pointers that snapshots can share.
struct FrameTiming {
    std::int64_t frameIndex = 0;
    double durationMs = 100.0;
    QString easingType = QStringLiteral("linear");

    /// "frameIndex" (integer), "durationMs" (always a double), "easingType".
    Json toMap() const;

    /// Throws std::invalid_argument when "frameIndex" is not an integer or "durationMs" is
    /// not a number; a missing "easingType" gives "linear".
    static FrameTiming fromMap(const Json& m);

    bool operator==(const FrameTiming&) const = default;
};

using FrameTimingPtr = std::shared_ptr<FrameTiming>;
using FrameTimingList = std::shared_ptr<std::vector<FrameTimingPtr>>;
/// Timings by sequence id.
using SequenceTimings = std::map<QString, FrameTimingList>;

} // namespace tavrel
