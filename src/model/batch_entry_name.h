#pragma once

#include "base/result.h"

#include <QString>

namespace tavrel {

/// ZIP entry name of a converted picture: the file name (after the last "/" or "\"), with
/// "_resized" inserted before its last "."; the source extension stays ("photo.jpg" gives
/// "photo_resized.jpg"). A file name without a "." cannot be split and is an error.
Result<QString> batchEntryName(const QString& path);

} // namespace tavrel
