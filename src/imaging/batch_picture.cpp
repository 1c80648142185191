/*
 * Turns one file's bytes into a resized PNG or animated PNG. decodePicture sorts the bytes into
 * not a picture, failed or decoded. batchOutputSize gives the size every frame is resized to by
 * resizeNearest. A single frame goes to encodePng and several frames go to encodeApng. Each
 * frame's image is moved into the resize, so a decoded frame and its resized copy are not kept
 * side by side, and any allocation failure on the way ends as a Failed result rather than an
 * exception.
 */
#include "imaging/batch_picture.h"

#include "imaging/image_decoder.h"
#include "imaging/image_scaler.h"
#include "imaging/picture_decoder.h"
#include "imaging/png_encoder.h"

#include <new>

namespace tavrel {

namespace {

using Kind = BatchPictureResult::Kind;

BatchPictureResult failure(QString error) {
    return {Kind::Failed, {}, std::move(error)};
}

/// The frame at the output size; the same size gives the frame itself. An opaque RGB32 frame
/// is read as ARGB32 in place (its alpha is always 0xFF), so the resize copies nothing more.
QImage resizedFrame(QImage frame, const QSize& size) {
    // A frame already at the output size is handed back as it is, with no resize and no copy.
    if (frame.size() == size) {
        return frame;
    }
    if (frame.format() == QImage::Format_RGB32) {
        frame.reinterpretAsFormat(QImage::Format_ARGB32);
    }
    return resizeNearest(frame, size.width(), size.height());
}

/// APNG delay of a frame: hundredths of a second when that is exact, else milliseconds.
ApngFrame apngFrame(QImage image, int delayMs) {
    ApngFrame f;
    f.image = std::move(image);
    // Worked values: 40 ms gives 4/100, and 45 ms gives 45/1000. 700000 ms is a multiple of ten,
    // but 70000 hundredths do not fit 16 bits, so it gives min(700000, 65535) = 65535/1000, which
    // is about 65.5 s.
    if (delayMs % 10 == 0 && delayMs / 10 <= 0xFFFF) {
        f.delayNumerator = static_cast<quint16>(delayMs / 10);
        f.delayDenominator = 100;
    } else {
        f.delayNumerator = static_cast<quint16>(std::min(delayMs, 0xFFFF));
        f.delayDenominator = 1000;
    }
    return f;
}

} // namespace

BatchPictureResult convertBatchPicture(const QByteArray& bytes, const BatchOptions& options) {
    try {
        PictureDecodeResult decoded = decodePicture(bytes);
        switch (decoded.kind) {
        case PictureDecodeResult::Kind::NotRecognised:
        case PictureDecodeResult::Kind::Empty:
            // Unrecognised or empty data gives the default result, Kind::Skipped with no error, so
            // the caller leaves the file out without a word.
            return {};
        case PictureDecodeResult::Kind::Failed:
            return failure(decoded.error);
        case PictureDecodeResult::Kind::Decoded:
            break;
        }
        DecodedPicture& picture = decoded.picture;
        const QSize size = batchOutputSize(picture.width(), picture.height(), options);
        // The sizes are computed in 64 bits at four bytes a pixel. One frame may reach the limit,
        // and all frames together twice the limit. Three frames each at 0.8 of the limit total 2.4
        // limits and fail.
        const qint64 frameBytes = qint64(size.width()) * size.height() * 4;
        if (frameBytes > kMaxDecodedBytes ||
            frameBytes * qint64(picture.frames.size()) > 2 * kMaxDecodedBytes) {
            return failure(QStringLiteral("Resized image too large: %1 x %2 pixels")
                               .arg(size.width())
                               .arg(size.height()));
        }
        if (picture.frames.size() == 1) {
            const QImage out = resizedFrame(std::move(picture.frames.front().image), size);
            // The only frame's image was moved into the resize; clearing the list drops the
            // decoded picture's frames before the PNG is built.
            picture.frames.clear();
            if (out.isNull()) {
                return failure(QStringLiteral("Not enough memory to resize the image"));
            }
            // The picture's hasAlpha decides the channels, so opaque pictures are written without
            // an alpha channel.
            QByteArray png = encodePng(out, picture.hasAlpha ? PngColor::Rgba : PngColor::Rgb);
            if (png.isEmpty()) {
                return failure(QStringLiteral("Could not encode the image as PNG"));
            }
            return {Kind::Converted, std::move(png), {}};
        }
        // Every frame is resized to the same output size, and each keeps its own delay.
        std::vector<ApngFrame> frames;
        frames.reserve(picture.frames.size());
        for (PictureFrame& frame : picture.frames) {
            QImage out = resizedFrame(std::move(frame.image), size);
            if (out.isNull()) {
                return failure(QStringLiteral("Not enough memory to resize the image"));
            }
            frames.push_back(apngFrame(std::move(out), frame.delayMs));
        }
        picture.frames.clear();
        // The decoder's play count is passed on as the animation's loop count.
        QByteArray png = encodeApng(frames, static_cast<quint32>(picture.plays));
        if (png.isEmpty()) {
            return failure(QStringLiteral("Could not encode the image as PNG"));
        }
        return {Kind::Converted, std::move(png), {}};
    } catch (const std::bad_alloc&) {
        return failure(QStringLiteral("Not enough memory to convert the image"));
    }
}

} // namespace tavrel
