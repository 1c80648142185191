#include "imaging/image_decoder.h"

#include "imaging/end_watching_device.h"
#include "imaging/image_signature.h"
#include "imaging/picture_header_check.h"
#include "imaging/plain_png_decoder.h"
#include "imaging/png_colour_key.h"

#include <QImageReader>

#include <new>
#include <utility>

namespace tavrel {

Result<QImage> decodeImage(const QByteArray& bytes) {
    try {
        // A PNG this program reads itself is whole and within the size limit, so it passes every
        // check below; Qt's reader is not even set up for it.
        if (std::optional<PlainPng> png = decodePlainPng(bytes)) {
            return std::move(png->image);
        }
        // Qt's reader garbles a 16-bit RGB PNG with a colour key, so it reads the picture
        // without the key, which is applied afterwards.
        const std::optional<PngColourKey> key = sixteenBitPngColourKey(bytes);
        EndWatchingDevice device(key ? key->withoutKey : bytes);
        QImageReader reader(&device);
        reader.setAutoTransform(false);
        if (const QByteArray known = imageFormatFromSignature(bytes); !known.isEmpty()) {
            reader.setFormat(known);
            reader.setAutoDetectImageFormat(false);
        }
        reader.setAllocationLimit(int(kMaxDecodedBytes / (1024 * 1024)));
        const QByteArray format = reader.format();
        if (const auto problem = checkPictureHeader(bytes, format)) {
            return Result<QImage>::failure(
                problem->endsEarly ? QStringLiteral("Could not decode image: ") + problem->text
                                   : problem->text);
        }
        device.watchFromHere();
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() * 4 > kMaxDecodedBytes) {
            return Result<QImage>::failure(QStringLiteral("Image too large to load: %1 x %2 pixels")
                                               .arg(size.width())
                                               .arg(size.height()));
        }
        QImage image;
        if (!reader.read(&image) || image.isNull()) {
            return Result<QImage>::failure(
                QStringLiteral("Could not decode image: %1").arg(reader.errorString()));
        }
        // Qt's JPEG reader shows a file cut short with its missing part grey and reports
        // success; the decoder asking for data after the end is how that shows.
        if (format == "jpeg" && device.readPastEnd()) {
            return Result<QImage>::failure(
                QStringLiteral("Could not decode image: the JPEG data ends early"));
        }
        if (key) {
            image = withColourKeyTransparent(std::move(image), *key);
        }
        if (image.format() != QImage::Format_ARGB32) {
            image.convertTo(QImage::Format_ARGB32);
        }
        if (image.isNull()) {
            return Result<QImage>::failure(
                QStringLiteral("Image too large to convert (out of memory)"));
        }
        return image;
    } catch (const std::bad_alloc&) {
        return Result<QImage>::failure(QStringLiteral("Not enough memory to load the image"));
    }
}

} // namespace tavrel
