#pragma once

#include <QtGlobal>

#include <cstddef>

namespace tavrel {

/// Packs one row of 32-bit pixels in Qt's ARGB32/RGB32 layout as PNG samples: red, green,
/// blue and, with four channels, alpha. The `width - known` pixels past the picture are zero.
void packPngRow(const quint32* pixels, int known, int width, int channels, unsigned char* out);

/// One Paeth-filtered scan line: the filter type byte, then `stride` bytes of `row` less their
/// Paeth prediction from the pixel to the left, the one above and the one above-left (zero
/// outside the picture; `above` is all zero for the first row). `out` holds stride + 1 bytes.
void paethFilterRow(const unsigned char* row, const unsigned char* above, size_t stride,
                    int channels, unsigned char* out);

} // namespace tavrel
