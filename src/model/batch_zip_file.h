#pragma once

#include "base/result.h"
#include "base/time_format.h"

#include <QString>

namespace tavrel {

/// Where a run keeps its ZIP file in the documents folder before the user is asked where to
/// save it: "<folder>/batch_converted_<local time>.zip". Fails without a folder.
Result<QString> batchZipCopyPath(const QString& folder, TimePoint now);

} // namespace tavrel
