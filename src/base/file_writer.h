#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

/// Writes the whole file through a temporary file beside it that is renamed into place: either
/// the old file stays as it was, or the new one is there complete. Every byte is checked as it
/// is written (a full disk or a file-size limit is reported with the system's reason, such as
/// "No space left on device" or "File too large"), and a file that replaces an existing one is
/// synced to disk before the rename. An existing target that is not a regular file (a folder,
/// device or named pipe) is refused, never replaced and never opened. Missing parent folders
/// are created. Writing sets SIGXFSZ to be ignored, so a file-size limit fails the write
/// instead of ending the program.
Status writeFileAtomically(const QString& path, const QByteArray& bytes);

/// Reads a whole file.
Result<QByteArray> readWholeFile(const QString& path);

} // namespace tavrel
