#pragma once

#include "base/json.h"
#include "base/result.h"
#include "base/time_format.h"
#include "model/frame_grid.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrel {

/// A named, saved grid description that can be applied to any sheet.
struct SpriteSheetPreset {
    /// Creation time in milliseconds since the epoch, in decimal.
    QString id;
    /// Trimmed, never empty.
    QString name;
    double frameWidth = 64.0;
    double frameHeight = 64.0;
    double sheetOffsetX = 0.0;
    double sheetOffsetY = 0.0;
    double horizontalSpacing = 0.0;
    double verticalSpacing = 0.0;
    std::int64_t columns = 3;
    std::int64_t rows = 4;
    TimePoint createdAt{};
    /// Last saved or applied; none for presets stored without it.
    std::optional<TimePoint> lastUsed;

    /// The grid the preset applies.
    GridParams grid() const;

    /// Members in the fixed order "id", "name", the six sizes (always doubles), "columns",
    /// "rows", "createdAt", "lastUsed" (null when none).
    Json toMap() const;
    /// The compact JSON text of toMap(); 64 is written as 64.0.
    QString toJson() const;

    /// Throws std::invalid_argument naming the member that is missing or of the wrong type.
    /// The sizes accept any number; a missing or null "lastUsed" gives none; other members
    /// are ignored.
    static SpriteSheetPreset fromMap(const Json& m);
    /// Decodes a JSON text; the failure text says what was wrong.
    static Result<SpriteSheetPreset> fromJson(const QString& text);

    bool operator==(const SpriteSheetPreset&) const = default;
};

} // namespace tavrel
