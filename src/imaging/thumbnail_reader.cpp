#include "imaging/thumbnail_reader.h"

#include "imaging/image_signature.h"
#include "imaging/picture_decoder.h"
#include "imaging/picture_file_reader.h"
#include "imaging/picture_header_check.h"
#include "imaging/png_chunks.h"
#include "imaging/png_colour_key.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrel {

namespace {
/// The largest picture, in bytes of 32-bit pixels, read whole for a thumbnail when its
/// format cannot read at a reduced size: two readers at once stay well under 1 GiB.
constexpr qint64 kMaxWholeReadBytes = qint64(256) << 20;

/// The picture shrunk to fit the bound, in a 32-bit format.
QImage fitted(QImage image, QSize bound) {
    const QSize shown = thumbnailSize(image.size(), bound);
    if (shown != image.size()) {
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.format() != QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_ARGB32);
    }
    return image;
}

/// The thumbnail of a 16-bit RGB PNG, read whole by the batch's decoder.
Result<QImage> keyedPngThumbnail(const QString& path, const QByteArray& bytes, QSize bound) {
    const std::optional<PngHeader> header = pngHeader(bytes);
    if (!header) {
        return Result<QImage>::failure(
            QStringLiteral("Could not read %1: the file is no longer a PNG").arg(path));
    }
    const qint64 width = header->width;
    const qint64 height = header->height;
    // 16-bit pixels take 8 bytes, and making the key's colour transparent may copy them once.
    constexpr qint64 kBytesPerPixel = 16;
    if (width > 0 && height > kMaxWholeReadBytes / kBytesPerPixel / width) {
        return Result<QImage>::failure(
            QStringLiteral("Image too large to preview: %1 x %2 pixels").arg(width).arg(height));
    }
    const PictureDecodeResult decoded = decodePicture(bytes);
    if (decoded.kind != PictureDecodeResult::Kind::Decoded) {
        return Result<QImage>::failure(QStringLiteral("Could not read %1: %2")
                                           .arg(path, decoded.error.isEmpty()
                                                          ? QStringLiteral("no picture in the file")
                                                          : decoded.error));
    }
    return fitted(decoded.picture.frames.front().image, bound);
}

} // namespace

QSize thumbnailSize(QSize source, QSize bound) {
    if (source.isEmpty() || bound.isEmpty()) {
        return {};
    }
    if (source.width() <= bound.width() && source.height() <= bound.height()) {
        return source;
    }
    const double factor =
        std::min(double(bound.width()) / source.width(), double(bound.height()) / source.height());
    return {std::max(1, int(std::lround(source.width() * factor))),
            std::max(1, int(std::lround(source.height() * factor)))};
}

Result<QImage> readThumbnail(const QString& path, QSize bound) {
    // The bytes are read once, checked by the program before Qt's reader trusts their header,
    // and that reader works on the same bytes, so a file changed in between cannot slip by.
    const Result<QByteArray> bytes = readPictureFile(path, kMaxWholeReadBytes);
    if (!bytes) {
        return Result<QImage>::failure(bytes.error());
    }
    // Qt's reader garbles a 16-bit RGB PNG with a colour key; such a file goes through the
    // decoder that mends it, whole (its pixels are at most 256 MiB like the others' here).
    if (isSixteenBitRgbPng(*bytes)) {
        return keyedPngThumbnail(path, *bytes, bound);
    }
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (const QByteArray known = imageFormatFromSignature(*bytes); !known.isEmpty()) {
        reader.setFormat(known);
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    if (const auto problem = checkPictureHeader(*bytes, reader.format())) {
        return Result<QImage>::failure(
            QStringLiteral("Could not read %1: %2").arg(path, problem->text));
    }
    const QSize stored = reader.size();
    if (stored.isValid() && !reader.supportsOption(QImageIOHandler::ScaledSize) &&
        qint64(stored.width()) * stored.height() * 4 > kMaxWholeReadBytes) {
        return Result<QImage>::failure(QStringLiteral("Image too large to preview: %1 x %2 pixels")
                                           .arg(stored.width())
                                           .arg(stored.height()));
    }
    if (stored.isValid()) {
        // The reader scales before it turns the picture upright, so the fit is computed on
        // the upright size and handed over in the stored orientation.
        const bool turned =
            reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize shown = thumbnailSize(upright, bound);
        if (shown.isValid() && shown != upright) {
            reader.setScaledSize(turned ? shown.transposed() : shown);
        }
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return Result<QImage>::failure(
            QStringLiteral("Could not read %1: %2").arg(path, reader.errorString()));
    }
    // A reader that could not tell the size beforehand has read the whole picture.
    return fitted(std::move(image), bound);
}

} // namespace tavrel
