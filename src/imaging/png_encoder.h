#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

namespace tavrel {

enum class PngColor { Rgb, Rgba };

/// PNG of a picture, 8 bits per channel, Paeth filter on every row, deflate level 6.
/// Rgb drops the alpha channel as it stands (no blending). Empty when the picture has no
/// pixels or memory runs out.
QByteArray encodePng(const QImage& image, PngColor color = PngColor::Rgba);

/// One frame of an animated PNG and how long it stays, as a fraction of a second.
struct ApngFrame {
    QImage image;
    quint16 delayNumerator = 1;
    quint16 delayDenominator = 10;
};

/// Animated PNG (RGBA): every frame full size at (0, 0), replacing the previous one; the
/// first frame is also the still image. loops is the number of plays; 0 plays forever.
/// Frames of another size than the first are placed at the top-left, clipped to the first
/// frame's size. Empty when there is no frame, the first has no pixels or memory runs out.
QByteArray encodeApng(const std::vector<ApngFrame>& frames, quint32 loops);

} // namespace tavrel
