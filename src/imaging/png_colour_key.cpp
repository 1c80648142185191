/*
 * Handles one PNG case: a 16-bit RGB picture with a six-byte tRNS colour key.
 * sixteenBitPngColourKey reads the three key samples and keeps a copy of the data with that chunk
 * cut out. withColourKeyTransparent takes a decoded picture and the key and clears the alpha of
 * each pixel of exactly that colour.
 */
#include "imaging/png_colour_key.h"

#include "imaging/png_chunks.h"

#include <QRgba64>

#include <utility>

namespace tavrel {

namespace {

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
    // The key comes before the image data.
    std::optional<PngColourKey> key;
    // The walk stops at image data, IEND or the first tRNS whatever its length; a tRNS of any
    // length but 6 gives nothing.
    visitPngChunks(png, [&](const PngChunk& chunk) {
        if (chunk.type == "IDAT" || chunk.type == "IEND") {
            return false;
        }
        if (chunk.type != "tRNS") {
            return true;
        }
        if (chunk.length == 6) {
            key.emplace();
            key->red = bigEndian16(png, chunk.at + 8);
            key->green = bigEndian16(png, chunk.at + 10);
            key->blue = bigEndian16(png, chunk.at + 12);
            // Cuts the whole chunk, from its length field at chunk.at to past its CRC.
            key->withoutKey = png.left(chunk.at) + png.mid(chunk.end());
        }
        return false;
    });
    return key;
}

QImage withColourKeyTransparent(QImage image, const PngColourKey& key) {
    if (image.isNull()) {
        return image;
    }
    // In place where the reader's own picture is handed over: no second copy of its pixels.
    QImage out = std::move(image);
    // Comparing in 16 bits keeps every sample bit, so only the exact key colour matches; a failed
    // conversion gives a null image.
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
