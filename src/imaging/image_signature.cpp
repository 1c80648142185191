/*
 * Names an image format from the first bytes alone, testing four signatures in turn; data that
 * matches none, empty data included, gives an empty name.
 */
#include "imaging/image_signature.h"

namespace tavrel {

QByteArray imageFormatFromSignature(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        return QByteArrayLiteral("png");
    }
    if (bytes.startsWith("\xff\xd8")) {
        return QByteArrayLiteral("jpeg");
    }
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) {
        return QByteArrayLiteral("gif");
    }
    if (bytes.startsWith("BM")) {
        return QByteArrayLiteral("bmp");
    }
    return {};
}

} // namespace tavrel
