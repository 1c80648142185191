#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace tavrel {

/// One frame of a decoded picture and how long it is shown (0 for a still picture).
struct PictureFrame {
    QImage image;
    int delayMs = 0;
};

/// A picture decoded by content, upright: every frame is a 32-bit image, Format_ARGB32 when
/// the picture has transparency and Format_RGB32 otherwise, all of the same size.
struct DecodedPicture {
    std::vector<PictureFrame> frames;
    /// Times the animation plays in full; 0 plays forever. 1 for a still picture.
    int plays = 1;
    bool hasAlpha = false;

    int width() const { return frames.empty() ? 0 : frames.front().image.width(); }
    int height() const { return frames.empty() ? 0 : frames.front().image.height(); }
};

/// Outcome of decoding a file's bytes.
struct PictureDecodeResult {
    enum class Kind {
        Decoded,       ///< picture holds at least one frame
        NotRecognised, ///< no decoder knows the data
        Empty,         ///< a decoder knows the data but it yields no picture
        Failed,        ///< the picture is refused; error says why
    };
    Kind kind = Kind::NotRecognised;
    DecodedPicture picture;
    QString error;
};

/// Decodes BMP, GIF (every frame, with delays and loop count), JPEG, PNG and whatever else Qt
/// reads, choosing the decoder from the data alone, never a file name. The EXIF orientation
/// of JPEG and PNG files is applied to the pixels. Pictures whose frames together would take
/// more than kMaxDecodedBytes are refused with an error that says "too large" before their
/// pixels are decoded, whatever the header claims.
PictureDecodeResult decodePicture(const QByteArray& bytes);

} // namespace tavrel
