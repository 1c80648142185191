#pragma once

#include "base/result.h"
#include "base/time_format.h"
#include "model/frame_rect.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavrel {

/// RGBA PNG of one cell of the sheet; fails with "Failed to convert frame to bytes" when the
/// cell has no pixels.
Result<QByteArray> framePicturePng(const QImage& sheet, const FrameRect& cell);

/// RGBA PNG of the shown (scaled) sheet at its own size; fails with "Failed to convert image
/// to bytes" when there is no picture.
Result<QByteArray> sheetPicturePng(const QImage& image);

/// The bytes of a metrics file: the export text as UTF-8 without a byte-order mark.
QByteArray metricsFileBytes(const QString& exportText);

/// Writes one cell as "frame_<position>_<time stamp>.png" into the documents folder and gives
/// the full path.
Result<QString> saveFramePicture(const QImage& sheet, const FrameRect& cell, std::int64_t position,
                                 const QString& documentsFolder, TimePoint now);

/// Writes the export text to the path exactly as given.
Status saveMetricsFile(const QString& path, const QString& exportText);

} // namespace tavrel
