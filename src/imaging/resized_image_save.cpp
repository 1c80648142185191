/*
 * Saves the scaled image as a PNG under a time-stamped name and builds the user messages for
 * either outcome. The PNG is encoded in full before writeFileAtomically writes it.
 */
#include "imaging/resized_image_save.h"

#include "base/file_writer.h"
#include "imaging/single_file_saves.h"
#include "model/file_naming.h"

namespace tavrel {

Result<QString> saveResizedImage(const QImage& image, const QString& folder, TimePoint now) {
    // An empty folder fails at once, before any encoding.
    if (folder.isEmpty()) {
        return Result<QString>::failure(QStringLiteral("No documents folder"));
    }
    const QString path = joinPath(folder, resizedImageFileName(now));
    const auto png = sheetPicturePng(image);
    if (!png) {
        return Result<QString>::failure(png.error());
    }
    const Status written = writeFileAtomically(path, *png);
    if (!written) {
        return Result<QString>::failure(written.error());
    }
    return path;
}

QString resizedImageSavedMessage(const QString& path) {
    return QStringLiteral("Resized image saved to: ") + path;
}

QString resizedImageFailedMessage(const QString& reason) {
    return QStringLiteral("Failed to save resized image: ") + reason;
}

} // namespace tavrel
