#pragma once

#include "base/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// A named, ordered selection of cells.
struct FrameSequence {
    /// Creation time in milliseconds since the epoch, in decimal; key of the timing map.
    QString id;
    QString name;
    std::vector<std::int64_t> frames;
    std::optional<QString> description;

    /// "name", "frames", then "description" only when present and not empty. No id.
    Json toMap() const;

    bool operator==(const FrameSequence&) const = default;
};

} // namespace tavrel
