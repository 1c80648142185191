#include "imaging/image_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace tavrel {

namespace {
/// Qt's JPEG reader fills a file cut short with grey and reports success. Entropy-coded data
/// never holds the end-of-image marker (0xFF bytes are stuffed), so a complete file has one
/// after its last start-of-scan marker.
bool jpegEndsEarly(const QByteArray& bytes) {
    const qsizetype lastScan = bytes.lastIndexOf(QByteArrayLiteral("\xFF\xDA"));
    const qsizetype end = bytes.lastIndexOf(QByteArrayLiteral("\xFF\xD9"));
    return lastScan < 0 || end < lastScan;
}
} // namespace

Result<QImage> decodeImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(kMaxDecodedBytes / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kMaxDecodedBytes) {
        return Result<QImage>::failure(QStringLiteral("Image too large to load: %1 x %2 pixels")
                                           .arg(size.width())
                                           .arg(size.height()));
    }
    const bool jpeg = reader.format() == "jpeg";
    if (jpeg && jpegEndsEarly(bytes)) {
        return Result<QImage>::failure(
            QStringLiteral("Could not decode image: the JPEG data ends early"));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return Result<QImage>::failure(
            QStringLiteral("Could not decode image: %1").arg(reader.errorString()));
    }
    if (image.format() != QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_ARGB32);
    }
    if (image.isNull()) {
        return Result<QImage>::failure(
            QStringLiteral("Image too large to convert (out of memory)"));
    }
    return image;
}

} // namespace tavrel
