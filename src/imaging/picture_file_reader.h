#pragma once

#include "base/result.h"
#include "imaging/image_decoder.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

/// Largest picture file, in bytes, that is read: no picture we decode is larger.
inline constexpr qint64 kMaxPictureFileBytes = kMaxDecodedBytes;

/// Reads a picture file whole. A file larger than maxBytes is refused before anything is read,
/// with an error that says "too large"; so is anything that is not a regular file (a device
/// such as /dev/zero or a pipe never ends or has no size to check). Running out of memory is
/// an error too, never an exception.
Result<QByteArray> readPictureFile(const QString& path, qint64 maxBytes = kMaxPictureFileBytes);

} // namespace tavrel
