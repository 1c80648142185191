#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tavrel {

/// A PNG picture decoded by decodePlainPng.
struct PlainPng {
    /// Format_ARGB32, not premultiplied.
    QImage image;
    /// Whether Qt's reader would give the picture an alpha channel: for colour types with alpha
    /// or a transparent colour, and for palettes and grey levels of which one is see-through.
    bool hasAlpha = false;
};

/// Decodes the PNG pictures sheets are mostly made of, in one pass over the data and without
/// Qt's reader: grey levels of 1, 2, 4 or 8 bits, palettes of 1, 2, 4 or 8 bits, 8-bit RGB,
/// grey with alpha and RGBA, with or without a transparent colour, not interlaced. The pixels
/// are those Qt's reader gives once converted to Format_ARGB32. Nothing for any other data and
/// for anything not exactly as the format says (a wrong checksum, a chunk out of place, image
/// data too short or too long, an unknown filter, a picture larger than kMaxDecodedBytes at 4
/// bytes a pixel, an animation): the caller reads those with Qt's reader as before, which has
/// its own way with each.
std::optional<PlainPng> decodePlainPng(const QByteArray& bytes);

} // namespace tavrel
