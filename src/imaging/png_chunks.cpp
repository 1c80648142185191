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

} // namespace tavrel
