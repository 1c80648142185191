#include "model/batch_zip_file.h"

#include "base/file_writer.h"
#include "model/batch_texts.h"

namespace tavrel {

Result<QString> writeBatchZipCopy(const QString& folder, const QByteArray& zip, TimePoint now) {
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
