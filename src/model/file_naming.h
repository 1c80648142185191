#pragma once

#include "base/time_format.h"
#include "model/frame_rect.h"
#include "model/frame_sequence.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// The stem of a name that holds nothing usable in a file name.
inline const QString kEmptyFileNameStem = QStringLiteral("sequence");

/// A sequence name as a file-name stem: the characters < > : " / \ | ? * become "_", runs of
/// white space become "_", runs of "_" collapse to one, and one "_" is removed at each end.
/// A result that would be empty is kEmptyFileNameStem.
QString sanitizeFileName(const QString& text);

/// The cells an animation export writes: all cells without an active sequence, otherwise the
/// sequence's indices in order, skipping those without a cell and repeating repeated ones.
std::vector<FrameRect> buildExportList(const std::vector<FrameRect>& frames,
                                       const std::optional<FrameSequence>& activeSequence);

/// "animation" without an active sequence, else the sanitised sequence name.
QString exportBaseName(const std::optional<FrameSequence>& activeSequence);

/// "BASE_<time stamp>.EXT" (extension without the dot), as suggested by the export dialogs.
QString timestampedFileName(const QString& base, const QString& extension, TimePoint t);

/// "BASE_i.png", the name of one file of a PNG sequence.
QString pngSequenceFileName(const QString& base, std::int64_t position);

/// The JSON beside a sprite-sheet strip: the final ".png" replaced by ".json"; a path that
/// does not end in ".png" gets ".json" appended, so the strip is never replaced.
QString spritesheetJsonPath(const QString& pngPath);

/// Suggested name of the metrics file: the sanitised active sequence name + ".txt" when a
/// sequence is active and its name is not empty, else "sprite_metrics_<time stamp>.txt".
QString metricsFileName(const std::optional<FrameSequence>& activeSequence, TimePoint t);

/// "frame_<position>_<time stamp>.png".
QString framePictureFileName(std::int64_t position, TimePoint t);

/// "resized_image_<time stamp>.png".
QString resizedImageFileName(TimePoint t);

/// folder + "/" + name (the separator is always "/").
QString joinPath(const QString& folder, const QString& name);

} // namespace tavrel
