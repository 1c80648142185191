#include "imaging/resized_image_save.h"

#include "core/file_writer.h"
#include "imaging/png_encoder.h"

namespace tavrel {

QString resizedImageFileName(TimePoint now) {
    return QStringLiteral("resized_image_") + fileNameTimestamp(now) + QStringLiteral(".png");
}

Result<QString> saveResizedImage(const QImage& image, const QString& folder, TimePoint now) {
    if (folder.isEmpty()) {
        return Result<QString>::failure(QStringLiteral("No documents folder"));
    }
    const QString path = folder + QLatin1Char('/') + resizedImageFileName(now);
    const QByteArray bytes = image.isNull() ? QByteArray() : encodePng(image, PngColor::Rgba);
    if (bytes.isEmpty()) {
        return Result<QString>::failure(QStringLiteral("Failed to convert image to bytes"));
    }
    const Status written = writeFileAtomically(path, bytes);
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
