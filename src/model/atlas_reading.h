#pragma once

#include "base/result.h"
#include "model/frame_grid.h"
#include "model/frame_sequence.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// A sequence read back from an atlas: its cells in the grid and how long each shows, where
/// the atlas gave durations.
struct AtlasSequence {
    QString name;
    std::vector<std::int64_t> frames;
    std::vector<std::int64_t> durationsMs;
};

/// What a texture-atlas description says about the sheet it describes.
struct AtlasContents {
    /// The picture as the description names it (meta.image).
    QString image;
    GridParams grid;
    std::vector<AtlasSequence> sequences;
    /// The sequence whose cells are the whole frame list, when the frames are not simply every
    /// cell of the grid in order (an export of that one sequence).
    std::optional<size_t> wholeListSequence;
};

/// Whether the bytes look like a texture-atlas description (a JSON object with "frames" and
/// "meta"), so that a dropped or named ".json" file is read as one.
bool looksLikeAtlasJson(const QByteArray& bytes);

/// Reads a texture-atlas description, frames keyed by name or listed, and finds the one grid
/// whose cells its frames are. Fails, with a message for the user, when the text is no such
/// description, a frame is rotated, the frames differ in size or lie on no regular grid.
Result<AtlasContents> readAtlasJson(const QByteArray& bytes);

/// Largest description read, in bytes.
inline constexpr qsizetype kMaxAtlasJsonBytes = qsizetype(64) << 20;

} // namespace tavrel
