#pragma once

#include "base/result.h"
#include "model/export_progress.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavrel {

/// The picture beside a description: the final ".json" or ".tres" replaced by ".png"; any other
/// name gets ".png" appended, so the description is never replaced.
QString atlasImagePath(const QString& descriptionPath);

/// Writes the sheet, as it is, as an RGBA PNG to atlasImagePath(descriptionPath) and the
/// description to descriptionPath, both or neither: a failure keeps the old files as they were.
/// Nothing is written when `progress` is cancelled before the writing starts.
Status writeAtlasFiles(const QImage& sheet, const QByteArray& description,
                       const QString& descriptionPath, ExportProgress* progress = nullptr);

} // namespace tavrel
