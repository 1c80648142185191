#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace tavrel {

/// What the block structure of GIF data says about its frames, read without decoding anything.
struct GifFrames {
    qint64 count = 0;
    /// The canvas every frame is decoded to: the logical screen, widened to hold every image.
    qint64 width = 0;
    qint64 height = 0;

    /// The bytes of all frames decoded at 32 bits a pixel, at most the largest qint64.
    qint64 decodedBytes() const;
};

/// Walks the blocks up to the trailer, an unknown block or the end of the data. Nothing for data
/// that is not GIF.
GifFrames scanGifFrames(const QByteArray& bytes);

} // namespace tavrel
