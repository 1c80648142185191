#include "imaging/png_chunks.h"

namespace tavrel {

namespace {
constexpr qsizetype kSignatureSize = 8;
} // namespace

quint32 pngNumber(const QByteArray& bytes, qsizetype at) {
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

bool visitPngChunks(const QByteArray& bytes, const std::function<bool(const PngChunk&)>& visit) {
    // Each chunk: length, type, data, CRC.
    for (qsizetype at = kSignatureSize; at + 12 <= bytes.size();) {
        PngChunk chunk{at, bytes.mid(at + 4, 4), qsizetype(pngNumber(bytes, at))};
        if (chunk.length > bytes.size() - at - 12) {
            return false;
        }
        if (!visit(chunk)) {
            return true;
        }
        at = chunk.end();
    }
    return true;
}

bool pngEndsEarly(const QByteArray& bytes) {
    if (bytes.mid(kSignatureSize + 4, 4) != "IHDR") {
        return false; // not a picture the reader can start on
    }
    bool ended = false;
    const bool whole = visitPngChunks(bytes, [&ended](const PngChunk& chunk) {
        ended = chunk.type == "IEND";
        return !ended;
    });
    return !whole || !ended;
}

std::optional<PngHeader> pngHeader(const QByteArray& bytes) {
    // Signature, then the header chunk: length 13, "IHDR", width, height, bit depth, colour type.
    if (bytes.size() < 26 || !bytes.startsWith("\x89PNG\r\n\x1a\n") ||
        bytes.mid(8, 8) != QByteArray("\0\0\0\x0dIHDR", 8)) {
        return std::nullopt;
    }
    return PngHeader{pngNumber(bytes, 16), pngNumber(bytes, 20), quint8(bytes[24]),
                     quint8(bytes[25])};
}

} // namespace tavrel
