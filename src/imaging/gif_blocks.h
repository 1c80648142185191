#pragma once

#include "imaging/neuquant.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

/// The start of a GIF89a file: the header, the logical screen of the given size with the
/// global colour table when one is given (1 to 256 colours, padded to a power of two) and, when
/// looped, the NETSCAPE2.0 extension with loop count 0 (repeat forever). Frames follow, then
/// kGifTrailer.
QByteArray gifHead(int width, int height, bool looped, const std::vector<Rgb>& globalPalette = {});

/// Bits per entry of a colour table of the given number of colours: at least 1.
int gifTableBits(std::size_t colours);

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

/// The parts of a frame around its LZW data: the graphic control extension and the image
/// descriptor, with a colour table of its own when `palette` is not empty (none: the frame uses
/// the global table).
QByteArray gifImageHead(const GifImagePlacement& placement, const std::vector<Rgb>& palette);

/// One frame covering a width x height screen from the top-left corner, kept under the next,
/// with no transparency.
QByteArray gifFrame(int width, int height, const std::vector<Rgb>& palette,
                    const std::uint8_t* indices, int delay);

/// The byte that ends a GIF file.
inline constexpr char kGifTrailer = 0x3b;

/// LZW image data of a GIF frame as it follows the image descriptor and colour table: the
/// minimum code size, the codes (a clear code first and whenever the 4096-code table is
/// full, an end code last) in sub-blocks of at most 255 bytes, and the empty block that ends
/// them. Every index must be below 2^minimumCodeSize; minimumCodeSize: 2 to 8. Of strings
/// taken greedily and strings ended early where the next then reaches further, the shorter
/// data is kept.
void appendLzwImageData(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                        int minimumCodeSize);

/// The data of strings ended early, as above, when shorter than `greedySize` bytes (the size of
/// the data of greedy strings); nothing otherwise. Tells whether it wrote.
bool appendLookingAheadLzwImageData(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                                    int minimumCodeSize, qsizetype greedySize);

/// Greedy LZW codings of `count` pixels each, as above with greedy strings only: quicker, and
/// seldom more than a few per cent longer. A job with `either` set lets each pixel p with
/// either[p] set be written as indices[p] or as `other`, whichever makes the longer string the
/// table already holds (a decoder shows the same either way, as when `other` is the transparent
/// index over an unchanged pixel); a new string starts with the choice made for the pixel before
/// it, and the minimum code size grows to reach `other` if it must. The coders run side by side:
/// each mostly waits on its own table lookups, so together they take little longer than one
/// alone. Every job writes to a QByteArray of its own.
struct GreedyLzwJob {
    const std::uint8_t* indices = nullptr;
    const std::uint8_t* either = nullptr; ///< null: every pixel is its index
    int other = 0;
    int minimumCodeSize = 2;
    QByteArray* out = nullptr;
};
void appendGreedyLzwImageData(const std::vector<GreedyLzwJob>& jobs, std::size_t count);

} // namespace tavrel
