/*
 * Reads a whole file into memory, refusing it with a message when it is not a regular file, cannot
 * be opened or read, exceeds maxBytes, or the memory runs out.
 */
#include "imaging/picture_file_reader.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace tavrel {

namespace {
Result<QByteArray> tooLarge(qint64 size, qint64 maxBytes) {
    return Result<QByteArray>::failure(
        QStringLiteral("File too large to read: %1 bytes (at most %2)").arg(size).arg(maxBytes));
}
} // namespace

Result<QByteArray> readPictureFile(const QString& path, qint64 maxBytes) {
    using R = Result<QByteArray>;
    try {
        const QFileInfo info(path);
        // A path that does not exist passes on to open(), whose error text then says why.
        if (info.exists() && !info.isFile()) {
            return R::failure(QStringLiteral("Cannot read %1: not a regular file").arg(path));
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return R::failure(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        }
        // Checked before reading so that an oversized file is never loaded.
        if (file.size() > maxBytes) {
            return tooLarge(file.size(), maxBytes);
        }
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            return R::failure(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        }
        // Checked again because the size read may differ from the size reported at open.
        if (bytes.size() > maxBytes) { // the file grew while it was read
            return tooLarge(bytes.size(), maxBytes);
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return R::failure(QStringLiteral("Not enough memory to read %1").arg(path));
    }
}

} // namespace tavrel
