#include "imaging/gif_frames.h"

#include <algorithm>
#include <limits>

namespace tavrel {

namespace {

quint16 u16le(const QByteArray& bytes, qsizetype at) {
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

/// Bytes of a colour table announced by a packed-fields byte (none when its top bit is clear).
qsizetype colourTableBytes(quint8 packed) {
    return (packed & 0x80) ? 3 * (qsizetype(1) << ((packed & 0x07) + 1)) : 0;
}

/// The position after the data sub-blocks starting at `at`, or -1 when the data ends first.
qsizetype skipSubBlocks(const QByteArray& bytes, qsizetype at) {
    while (at < bytes.size()) {
        const auto length = quint8(bytes[at]);
        ++at;
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return -1;
}

} // namespace

qint64 GifFrames::decodedBytes() const {
    const qint64 frameBytes = width * height * 4; // each side is below 2^17
    if (frameBytes == 0) {
        return 0;
    }
    const qint64 most = std::numeric_limits<qint64>::max();
    return count > most / frameBytes ? most : count * frameBytes;
}

GifFrames scanGifFrames(const QByteArray& bytes) {
    GifFrames frames;
    if (bytes.size() < 13 || !bytes.startsWith("GIF8")) {
        return frames;
    }
    frames.width = u16le(bytes, 6);
    frames.height = u16le(bytes, 8);
    qsizetype at = 13 + colourTableBytes(quint8(bytes[10]));
    while (at >= 0 && at < bytes.size()) {
        const auto introducer = quint8(bytes[at]);
        if (introducer == 0x21) { // extension: label, then sub-blocks
            at = skipSubBlocks(bytes, at + 2);
        } else if (introducer == 0x2C) { // image: descriptor, colour table, code size, data
            if (at + 10 > bytes.size()) {
                break;
            }
            ++frames.count;
            frames.width =
                std::max<qint64>(frames.width, u16le(bytes, at + 1) + u16le(bytes, at + 5));
            frames.height =
                std::max<qint64>(frames.height, u16le(bytes, at + 3) + u16le(bytes, at + 7));
            at = skipSubBlocks(bytes, at + 10 + colourTableBytes(quint8(bytes[at + 9])) + 1);
        } else { // the trailer, or a block no reader knows
            break;
        }
    }
    return frames;
}

} // namespace tavrel
