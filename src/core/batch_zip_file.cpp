/*
 * Saves a batch archive into a folder under a file name built from the given time, writing it
 * atomically, and returns the full path.
 */
#include "core/batch_zip_file.h"

#include "core/batch_texts.h"
#include "core/file_writer.h"

namespace tavrel {

Result<QString> writeBatchZipCopy(const QString& folder, const QByteArray& zip, TimePoint now) {
    // An empty folder means none was found, so no path is built from it.
    if (folder.isEmpty()) {
        return Result<QString>::failure(QStringLiteral("Documents folder not found"));
    }
    const QString path = folder + QLatin1Char('/') + batchZipFileName(now);
    const Status written = writeFileAtomically(path, zip);
    if (!written) {
        return Result<QString>::failure(written.error());
    }
    return path;
}

} // namespace tavrel
