#pragma once

#include "imaging/gif_frames.h"
#include "imaging/image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>

namespace tavrel::fuzz {

/// Whether a picture is worth a fuzzer's time: pictures whose header claims more than 16 MiB of
/// pixels but stays within the decoders' limit are valid large pictures, slow by nature and left
/// to the benchmarks. Claims beyond the limit are kept: refusing them is what is under test.
inline bool worthDecoding(const QByteArray& bytes, bool everyFrame) {
    constexpr qint64 budget = qint64(16) << 20;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    qint64 claimed = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
    const GifFrames gif = scanGifFrames(bytes);
    claimed = std::max(claimed, everyFrame ? gif.decodedBytes() : gif.width * gif.height * 4);
    return claimed <= budget || claimed > kMaxDecodedBytes;
}

} // namespace tavrel::fuzz
