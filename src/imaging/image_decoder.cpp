#include "imaging/image_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace tavrel {

Result<QImage> decodeImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(kMaxDecodedBytes / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kMaxDecodedBytes) {
        return Result<QImage>::failure(QStringLiteral("Image too large to decode: %1 x %2 pixels")
                                           .arg(size.width())
                                           .arg(size.height()));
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
