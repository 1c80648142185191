#pragma once

#include "imaging/gif_frames.h"
#include "imaging/image_decoder.h"
#include "imaging/picture_header_check.h"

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
    // Qt's reader trusts what a header claims even when asked only for the size; data the
    // program refuses before it reads is quick to try.
    if (checkPictureHeader(bytes, reader.format())) {
        return true;
    }
    const QSize size = reader.size();
    qint64 claimed = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
    if (everyFrame) {
        claimed = std::max(claimed, scanGifFrames(bytes).decodedBytes());
    } else if (bytes.size() >= 10 && bytes.startsWith("GIF8")) {
        // The sheet loader decodes the first frame onto the logical screen; images reaching
        // past the screen are cut off, so the screen alone sets the size.
        const auto u16 = [&](int at) {
            return qint64(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
        };
        claimed = std::max(claimed, u16(6) * u16(8) * 4);
    }
    return claimed <= budget || claimed > kMaxDecodedBytes;
}

} // namespace tavrel::fuzz
