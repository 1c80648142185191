#include "imaging/png_colour_key.h"

#include "imaging/png_chunks.h"

#include <QRgba64>

#include <utility>

namespace tavrel {

namespace {

constexpr qsizetype kSignatureSize = 8;

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

quint16 bigEndian16(const QByteArray& bytes, qsizetype at) {
    return quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
}

} // namespace

bool isSixteenBitRgbPng(const QByteArray& start) {
    const std::optional<PngHeader> header = pngHeader(start);
    return header && header->bitDepth == 16 && header->colourType == 2;
}

std::optional<PngColourKey> sixteenBitPngColourKey(const QByteArray& png) {
    if (!isSixteenBitRgbPng(png)) {
        return std::nullopt;
    }
    // Each chunk: length, type, data, CRC. The key comes before the image data.
    for (qsizetype at = kSignatureSize; at + 12 <= png.size();) {
        const quint32 length = bigEndian32(png, at);
        if (length > quint32(png.size() - at - 12)) {
            return std::nullopt;
        }
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND") {
            return std::nullopt;
        }
        if (type == "tRNS") {
            if (length != 6) {
                return std::nullopt;
            }
            PngColourKey key;
            key.red = bigEndian16(png, at + 8);
            key.green = bigEndian16(png, at + 10);
            key.blue = bigEndian16(png, at + 12);
            key.withoutKey = png.left(at) + png.mid(at + 12 + qsizetype(length));
            return key;
        }
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

QImage withColourKeyTransparent(QImage image, const PngColourKey& key) {
    if (image.isNull()) {
        return image;
    }
    // In place where the reader's own picture is handed over: no second copy of its pixels.
    QImage out = std::move(image);
    out.convertTo(QImage::Format_RGBA64);
    if (out.isNull() || out.format() != QImage::Format_RGBA64) {
        return {};
    }
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgba64*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x].red() == key.red && line[x].green() == key.green &&
                line[x].blue() == key.blue) {
                line[x] = QRgba64::fromRgba64(key.red, key.green, key.blue, 0);
            }
        }
    }
    return out;
}

} // namespace tavrel
