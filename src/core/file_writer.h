#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

/// Writes the whole file through a temporary file beside it that is renamed into place, so a
/// failure never leaves a half-written file where a good one stood. Missing parent folders
/// are created.
Status writeFileAtomically(const QString& path, const QByteArray& bytes);

/// Reads a whole file.
Result<QByteArray> readWholeFile(const QString& path);

} // namespace tavrel
