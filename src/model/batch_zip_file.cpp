/*
 * Builds the path where a batch run keeps its ZIP file, and fails when no documents folder is
 * known.
 */
#include "model/batch_zip_file.h"

#include "model/batch_texts.h"

namespace tavrel {

Result<QString> batchZipCopyPath(const QString& folder, TimePoint now) {
    if (folder.isEmpty()) {
        return Result<QString>::failure(QStringLiteral("Documents folder not found"));
    }
    return folder + QLatin1Char('/') + batchZipFileName(now);
}

} // namespace tavrel
