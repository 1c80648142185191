#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tavrel {

/// A 16-bit RGB PNG whose tRNS chunk names one colour as transparent. Qt's PNG reader turns
/// such a picture into garbled, horizontally squeezed pixels, so it is read without the chunk
/// and the colour made transparent afterwards.
struct PngColourKey {
    QByteArray withoutKey; ///< the PNG data with the tRNS chunk left out
    quint16 red = 0, green = 0, blue = 0;
};

/// Whether the data starts as a 16-bit RGB PNG (its first 26 bytes are enough).
bool isSixteenBitRgbPng(const QByteArray& start);

/// The key of a 16-bit RGB PNG with a tRNS chunk; nothing for any other data.
std::optional<PngColourKey> sixteenBitPngColourKey(const QByteArray& png);

/// The picture (as read from withoutKey) with every pixel of the key's colour transparent.
QImage withColourKeyTransparent(QImage image, const PngColourKey& key);

} // namespace tavrel
