#include "imaging/png_chunks.h"

namespace tavrel {

bool pngEndsEarly(const QByteArray& bytes) {
    constexpr qsizetype signatureSize = 8;
    const auto u32 = [&](qsizetype at) {
        return qsizetype(quint8(bytes[at])) << 24 | qsizetype(quint8(bytes[at + 1])) << 16 |
               qsizetype(quint8(bytes[at + 2])) << 8 | qsizetype(quint8(bytes[at + 3]));
    };
    if (bytes.mid(signatureSize + 4, 4) != "IHDR") {
        return false; // not a picture the reader can start on
    }
    // Each chunk: length, type, data, CRC.
    for (qsizetype at = signatureSize; at + 12 <= bytes.size();) {
        const qsizetype length = u32(at);
        if (length > bytes.size() - at - 12) {
            return true;
        }
        if (bytes.mid(at + 4, 4) == "IEND") {
            return false;
        }
        at += 12 + length;
    }
    return true;
}

std::optional<PngHeader> pngHeader(const QByteArray& bytes) {
    // Signature, then the header chunk: length 13, "IHDR", width, height, bit depth, colour type.
    if (bytes.size() < 26 || !bytes.startsWith("\x89PNG\r\n\x1a\n") ||
        bytes.mid(8, 8) != QByteArray("\0\0\0\x0dIHDR", 8)) {
        return std::nullopt;
    }
    const auto u32 = [&](qsizetype at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
               quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    return PngHeader{u32(16), u32(20), quint8(bytes[24]), quint8(bytes[25])};
}

} // namespace tavrel
