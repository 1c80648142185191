#pragma once

#include "base/result.h"
#include "base/time_format.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

/// Writes a run's ZIP data as "<folder>/batch_converted_<local time>.zip" (atomically: a
/// failed write leaves no partial file) and gives the path written. This is the copy every
/// run keeps in the documents folder before the user is asked where to save.
Result<QString> writeBatchZipCopy(const QString& folder, const QByteArray& zip, TimePoint now);

} // namespace tavrel
