#pragma once

#include <QString>

namespace tavrel {

/// The file name of a path: the part after its last "/" or "\" (the whole text without one).
QString fileNameOfPath(const QString& path);

} // namespace tavrel
