#pragma once

#include "base/atomic_file_writer.h"
#include "base/result.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

/// Writes the whole file through an AtomicFileWriter: either the old file stays as it was, or
/// the new one is there complete, and a failed write leaves no folder it made.
Status writeFileAtomically(const QString& path, const QByteArray& bytes,
                           FileSync sync = FileSync::IfReplacing);

/// Copies a file through an AtomicFileWriter a piece at a time, so that a large file never
/// sits in memory whole: the target is the complete copy or stays as it was.
Status copyFileAtomically(const QString& from, const QString& to);

/// Reads a whole file.
Result<QByteArray> readWholeFile(const QString& path);

} // namespace tavrel
