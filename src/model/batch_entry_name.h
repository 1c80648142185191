#pragma once

#include "base/result.h"

#include <QString>

namespace tavrel {

/// ZIP entry name of a converted picture: the file name (after the last "/" or "\") without its
/// extension, then "_resized.png", since the entry holds PNG data whatever the source was
/// ("photo.jpg" gives "photo_resized.png"). A name without an extension, or one whose only "."
/// starts it (".hidden"), is kept whole. A path that names no file is an error.
Result<QString> batchEntryName(const QString& path);

} // namespace tavrel
