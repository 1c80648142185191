#include "imaging/picture_decoder.h"

#include "imaging/end_watching_device.h"
#include "imaging/exif_orientation.h"
#include "imaging/gif_frames.h"
#include "imaging/image_decoder.h"
#include "imaging/image_signature.h"
#include "imaging/picture_header_check.h"
#include "imaging/plain_png_decoder.h"
#include "imaging/png_colour_key.h"

#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace tavrel {

namespace {

using Kind = PictureDecodeResult::Kind;

PictureDecodeResult failed(QString error) {
    PictureDecodeResult r;
    r.kind = Kind::Failed;
    r.error = std::move(error);
    return r;
}

QString tooLargeText(qint64 w, qint64 h) {
    return QStringLiteral("Image too large to decode: %1 x %2 pixels").arg(w).arg(h);
}

/// Qt reports -1 for a picture that loops forever and 0 for one that plays once; a GIF's
/// loop count n asks for n plays.
int playsFromLoopCount(int loopCount) {
    if (loopCount < 0) {
        return 0;
    }
    return loopCount == 0 ? 1 : loopCount;
}

/// The frame as a non-premultiplied 32-bit image (RGB32 when opaque).
QImage normalised(QImage image, bool alpha) {
    const QImage::Format target = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != target) {
        image.convertTo(target);
    }
    return image;
}

} // namespace

PictureDecodeResult decodePicture(const QByteArray& bytes) {
    try {
        // A PNG this program reads itself is whole and within the size limit, so it passes every
        // check below; Qt's reader is not even set up for it.
        if (std::optional<PlainPng> png = decodePlainPng(bytes)) {
            PictureDecodeResult result;
            result.picture.hasAlpha = png->hasAlpha;
            QImage image = std::move(png->image);
            if (!png->hasAlpha) {
                // Every pixel is opaque, as Format_RGB32 has them.
                image.reinterpretAsFormat(QImage::Format_RGB32);
            }
            image = applyExifOrientation(image, readExifOrientation(bytes));
            if (image.isNull()) {
                return failed(QStringLiteral("Not enough memory to decode the image"));
            }
            result.picture.frames.push_back({std::move(image), 0});
            result.kind = Kind::Decoded;
            return result;
        }
        // Qt's reader garbles a 16-bit RGB PNG with a colour key, so it reads the picture
        // without the key, which is applied afterwards.
        const std::optional<PngColourKey> key = sixteenBitPngColourKey(bytes);
        EndWatchingDevice device(key ? key->withoutKey : bytes);
        QImageReader reader(&device);
        reader.setAutoTransform(false);
        // The format comes from the data alone: its signature, or else Qt's look at the content.
        if (const QByteArray known = imageFormatFromSignature(bytes); !known.isEmpty()) {
            reader.setFormat(known);
            reader.setAutoDetectImageFormat(false);
        } else {
            reader.setDecideFormatFromContent(true);
        }
        reader.setAllocationLimit(static_cast<int>(kMaxDecodedBytes / (1024 * 1024)));
        const QByteArray format = reader.format();
        if (format.isEmpty()) {
            return {};
        }
        if (const auto problem = checkPictureHeader(bytes, format)) {
            if (!problem->endsEarly) {
                return failed(problem->text);
            }
            // Unreadable, as the reader would find it, but found before it sets memory aside.
            PictureDecodeResult empty;
            empty.kind = Kind::Empty;
            return empty;
        }
        device.watchFromHere();
        const QSize declared = reader.size();
        if (declared.isValid() &&
            qint64(declared.width()) * declared.height() * 4 > kMaxDecodedBytes) {
            return failed(tooLargeText(declared.width(), declared.height()));
        }
        // Every GIF frame is decoded to the whole canvas, so the frames' size is known before
        // the first is read.
        if (const GifFrames gif = format == "gif" ? scanGifFrames(bytes) : GifFrames{};
            gif.decodedBytes() > kMaxDecodedBytes) {
            return failed(gif.count == 1 ? tooLargeText(gif.width, gif.height)
                                         : QStringLiteral("Image too large to decode: %1 frames "
                                                          "of %2 x %3 pixels")
                                               .arg(gif.count)
                                               .arg(gif.width)
                                               .arg(gif.height));
        }
        const bool animated = reader.supportsAnimation();

        PictureDecodeResult result;
        DecodedPicture& picture = result.picture;
        std::vector<QImage> images;
        std::vector<int> delays;
        qint64 totalBytes = 0;
        QImage frame;
        while (reader.read(&frame)) {
            if (frame.isNull()) {
                break;
            }
            totalBytes += qint64(frame.width()) * frame.height() * 4;
            if (totalBytes > kMaxDecodedBytes) {
                return failed(QStringLiteral("Image too large to decode: %1 frames of %2 x %3 "
                                             "pixels")
                                  .arg(images.size() + 1)
                                  .arg(frame.width())
                                  .arg(frame.height()));
            }
            if (key) {
                const QSize size = frame.size();
                frame = withColourKeyTransparent(std::move(frame), *key);
                if (frame.isNull()) {
                    return failed(tooLargeText(size.width(), size.height()));
                }
            }
            picture.hasAlpha = picture.hasAlpha || frame.hasAlphaChannel();
            delays.push_back(animated ? std::max(0, reader.nextImageDelay()) : 0);
            images.push_back(std::move(frame));
            frame = QImage();
            if (!animated) {
                break;
            }
        }
        if (format == "jpeg" && device.readPastEnd()) {
            // Qt's reader shows the missing part grey and reports success.
            return failed(QStringLiteral("Could not decode image: the JPEG data ends early"));
        }
        if (images.empty()) {
            // A picture Qt knows but cannot read: no picture in the data at all.
            result.kind = Kind::Empty;
            return result;
        }
        picture.plays = animated && images.size() > 1 ? playsFromLoopCount(reader.loopCount()) : 1;

        const int orientation = readExifOrientation(bytes);
        const QSize size = images.front().size();
        for (size_t i = 0; i < images.size(); ++i) {
            QImage image = normalised(std::move(images[i]), picture.hasAlpha);
            if (image.size() != size) {
                // Every frame of an animation shares the first frame's canvas.
                QImage canvas(size, image.format());
                canvas.fill(picture.hasAlpha ? 0u : 0xff000000u);
                for (int y = 0; y < std::min(size.height(), image.height()); ++y) {
                    std::memcpy(canvas.scanLine(y), image.constScanLine(y),
                                size_t(std::min(size.width(), image.width())) * 4);
                }
                image = canvas;
            }
            image = applyExifOrientation(image, orientation);
            if (image.isNull()) {
                return failed(QStringLiteral("Not enough memory to decode the image"));
            }
            picture.frames.push_back({image, delays[i]});
            images[i] = QImage();
        }
        result.kind = Kind::Decoded;
        return result;
    } catch (const std::bad_alloc&) {
        return failed(QStringLiteral("Not enough memory to decode the image"));
    }
}

} // namespace tavrel
