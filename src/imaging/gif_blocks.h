#pragma once

#include "imaging/neuquant.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

/// The start of a GIF89a file: the header, the logical screen of the given size (no global
/// colour table) and, when looped, the NETSCAPE2.0 extension with loop count 0 (repeat
/// forever). Frames follow, then kGifTrailer.
QByteArray gifHead(int width, int height, bool looped);

/// What a decoder does with a frame's rectangle once the next frame comes.
enum class GifDisposal {
    Keep = 1,       ///< the frame stays under the next one
    Background = 2, ///< the rectangle is cleared to the background (see-through)
};

/// Where one frame lies on the logical screen and how it is shown.
struct GifImagePlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    /// Hundredths of a second, 0..65535.
    int delay = 0;
    GifDisposal disposal = GifDisposal::Keep;
    /// The palette index that leaves the screen under it as it is; -1 for none.
    int transparentIndex = -1;
};

/// One frame: its graphic control extension, its image descriptor, its own colour table and its
/// LZW data. palette: 1 to 256 colours; indices: width x height palette indices, row by row,
/// each below palette.size().
QByteArray gifImage(const GifImagePlacement& placement, const std::vector<Rgb>& palette,
                    const std::uint8_t* indices);

/// One frame covering a width x height screen from the top-left corner, kept under the next,
/// with no transparency.
QByteArray gifFrame(int width, int height, const std::vector<Rgb>& palette,
                    const std::uint8_t* indices, int delay);

/// The byte that ends a GIF file.
inline constexpr char kGifTrailer = 0x3b;

/// LZW image data of a GIF frame as it follows the image descriptor and colour table: the
/// minimum code size, the codes (a clear code first and whenever the 4096-code table is
/// full, an end code last) in sub-blocks of at most 255 bytes, and the empty block that ends
/// them. Every index must be below 2^minimumCodeSize; minimumCodeSize: 2 to 8.
void appendLzwImageData(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                        int minimumCodeSize);

} // namespace tavrel
