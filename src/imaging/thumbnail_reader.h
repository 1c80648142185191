#pragma once

#include "base/result.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace tavrel {

/// The size a picture of `source` pixels is shown at inside `bound`: shrunk to fit with its
/// aspect ratio kept, never enlarged, never below 1 x 1.
QSize thumbnailSize(QSize source, QSize bound);

/// Reads the picture in the file at no more than `bound` (upright, by its EXIF orientation),
/// in a 32-bit format. Formats that can decode at a reduced size (JPEG) never hold the full
/// picture in memory; others are read whole only up to 256 MiB of pixels and are "too large
/// to preview" beyond. Fails with the reader's error when the file is no readable picture.
/// Safe to call from any thread.
Result<QImage> readThumbnail(const QString& path, QSize bound);

} // namespace tavrel
