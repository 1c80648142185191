/*
 * Decodes a narrow set of PNG pictures straight to ARGB32 pixels and returns nothing for
 * everything else. readChunks walks every chunk once, checking CRCs, names and order, and fills a
 * Layout with the size, colour type, palette, transparency and offsets of the image data chunks.
 * decodePlainPng then joins those chunks if there are several, inflates them with libdeflate into
 * the tail of one pixel buffer, and for each row from the top calls unfilter and then expandRow,
 * which maps samples through the table coloursOf built. Any refusal anywhere, a failed allocation
 * included, ends in nullopt.
 */
#include "imaging/plain_png_decoder.h"

#include "imaging/image_decoder.h"
#include "imaging/large_pixel_buffer.h"

#include <libdeflate.h>

#include <QtGui/qrgb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace tavrel {

namespace {

using Bytes = const std::uint8_t*;

// Reads four bytes as a big-endian number, the way PNG stores lengths, sizes and CRCs; the caller
// must already have checked that four bytes are there.
std::uint32_t bigEndian(Bytes p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// Packs a four-letter name in the same byte order bigEndian reads a chunk's type, so the result
// can serve as a switch case and be compared with bigEndian(typeBytes).
constexpr std::uint32_t chunkType(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

/// The reader's own bounds, beyond which it refuses a picture or a chunk.
constexpr std::uint32_t kMostSide = 1000000;
// kMostChunk bounds every chunk except image data, whose bound comes from mostDataChunk; kMostSide
// bounds each side on its own, and the area is bounded later by kMaxDecodedBytes.
constexpr std::uint32_t kMostChunk = 8000000;

// Values as the IHDR colour type byte holds them; 1, 5 and anything above 6 are refused by
// validHeader.
enum ColourType : int { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

/// What the chunks say about the picture, and where its image data is.
struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Bits per sample and the IHDR colour type byte; channels is set by validHeader from the type,
    // and row sizes depend on it.
    int depth = 0;
    int type = 0;
    int channels = 1;
    // Opaque colours until a tRNS chunk gives the first transparentCount entries an alpha;
    // paletteSize counts the entries PLTE gave.
    std::array<QRgb, 256> palette{};
    int paletteSize = 0;
    int transparentCount = 0; ///< palette entries given an alpha
    bool hasKey = false;      ///< a transparent grey level or RGB colour
    // The transparent sample values as tRNS stores them, 16 bits each: key[0] alone for grey, red,
    // green and blue for RGB.
    std::array<std::uint32_t, 3> key{};
    /// (offset, length) of each image data chunk, in order.
    std::vector<std::pair<std::size_t, std::size_t>> data;
};

// Accepts only the depths this decoder expands: 1, 2, 4 or 8 bits for grey and palette and 8 bits
// for the rest, so 16-bit pictures are refused.
bool validHeader(Layout& l) {
    if (l.width == 0 || l.height == 0 || l.width > kMostSide || l.height > kMostSide) {
        return false;
    }
    switch (l.type) {
    case Grey:
    case Palette:
        l.channels = 1;
        return l.depth == 1 || l.depth == 2 || l.depth == 4 || l.depth == 8;
    case Rgb:
        l.channels = 3;
        return l.depth == 8;
    case GreyAlpha:
        l.channels = 2;
        return l.depth == 8;
    case Rgba:
        l.channels = 4;
        return l.depth == 8;
    default:
        return false;
    }
}

/// Reads the chunks of the data; false for anything this reader leaves to Qt's.
bool readChunks(Bytes p, std::size_t size, Layout& l) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(p, kSignature, 8) != 0) {
        return false;
    }
    bool header = false;
    bool palette = false;
    bool transparency = false;
    bool dataEnded = false;
    // Each pass reads one chunk (length, type, data, CRC); the loop ends only at IEND or a
    // refusal, so data that stops before IEND gives false.
    for (std::size_t at = 8;;) {
        // at never passes size, since each step adds at most the bytes left, so this subtraction
        // cannot wrap.
        if (size - at < 12) {
            return false;
        }
        const std::uint32_t length = bigEndian(p + at);
        // The length must fit in what is left after the chunk's own 12 bytes and stay below 2^31.
        if (length > size - at - 12 || length > 0x7fffffffu) {
            return false;
        }
        Bytes typeBytes = p + at + 4;
        Bytes data = p + at + 8;
        for (int i = 0; i < 4; ++i) {
            // Clearing bit 5 folds lower case onto upper case, so each type byte must be an ASCII
            // letter.
            const std::uint8_t c = typeBytes[i] & 0xdf;
            if (c < 'A' || c > 'Z') {
                return false;
            }
        }
        // The CRC covers type and data and sits in the four bytes right after the data.
        if (libdeflate_crc32(0, typeBytes, std::size_t(length) + 4) != bigEndian(data + length)) {
            return false;
        }
        const std::uint32_t type = bigEndian(typeBytes);
        // IHDR must come first; header turns true only in the IHDR case below.
        if (!header && type != chunkType("IHDR")) {
            return false;
        }
        // Image data chunks must follow one another: the first other chunk after them sets
        // dataEnded, and a later IDAT is refused. Only offsets are kept here; their sizes are
        // checked in decodePlainPng against mostDataChunk.
        if (type == chunkType("IDAT")) {
            if (dataEnded) {
                return false;
            }
            l.data.emplace_back(std::size_t(data - p), std::size_t(length));
        } else {
            dataEnded = !l.data.empty();
            if (length > kMostChunk) {
                return false;
            }
        }
        // at moves on before the switch; data and typeBytes still point into this chunk.
        at += 12 + std::size_t(length);
        switch (type) {
        case chunkType("IHDR"):
            // Compression, filter and interlace methods must all be 0, so interlaced pictures are
            // refused.
            if (header || length != 13 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                return false;
            }
            header = true;
            l.width = bigEndian(data);
            l.height = bigEndian(data + 4);
            l.depth = data[8];
            l.type = data[9];
            if (!validHeader(l)) {
                return false;
            }
            break;
        case chunkType("PLTE"): {
            // One PLTE, before tRNS and image data, never in grey types, whole three-byte entries,
            // 1 to 256 of them, and for palette pictures no more than the depth can index (16 at 4
            // bits). A PLTE in an RGB picture is stored but never used for its pixels.
            const std::uint32_t entries = length / 3;
            if (palette || transparency || !l.data.empty() || l.type == Grey ||
                l.type == GreyAlpha || length % 3 != 0 || entries == 0 || entries > 256 ||
                (l.type == Palette && entries > (1u << l.depth))) {
                return false;
            }
            palette = true;
            l.paletteSize = int(entries);
            for (std::uint32_t i = 0; i < entries; ++i) {
                l.palette[i] = qRgb(data[3 * i], data[3 * i + 1], data[3 * i + 2]);
            }
            break;
        }
        case chunkType("tRNS"):
            if (transparency || !l.data.empty()) {
                return false;
            }
            transparency = true;
            // Accepted sizes: 2 bytes for grey, 6 for RGB, and for palettes one alpha per entry
            // from the first, after PLTE and never more than it gave; anything else, alpha types
            // included, is refused.
            if (l.type == Grey && length == 2) {
                l.hasKey = true;
                l.key[0] = std::uint32_t(data[0]) << 8 | data[1];
            } else if (l.type == Rgb && length == 6) {
                l.hasKey = true;
                for (int c = 0; c < 3; ++c) {
                    l.key[size_t(c)] = std::uint32_t(data[2 * c]) << 8 | data[2 * c + 1];
                    if (l.key[size_t(c)] > 255) {
                        return false; // matched by its low byte in Qt's reader
                    }
                }
            } else if (l.type == Palette && palette && length >= 1 &&
                       length <= std::uint32_t(l.paletteSize)) {
                // Entries past length keep alpha 255.
                l.transparentCount = int(length);
                for (std::uint32_t i = 0; i < length; ++i) {
                    l.palette[i] = qRgba(qRed(l.palette[i]), qGreen(l.palette[i]),
                                         qBlue(l.palette[i]), data[i]);
                }
            } else {
                return false;
            }
            break;
        // IEND ends the walk: it must be empty, image data must have been seen, and a palette
        // picture needs a PLTE.
        case chunkType("IEND"):
            // A one-bit palette of one colour is read as two colours, the second unset.
            return length == 0 && !l.data.empty() &&
                   (l.type != Palette || (palette && (l.depth > 1 || l.paletteSize == 2)));
        case chunkType("IDAT"):
            break;
        // A lower-case first letter marks an ancillary chunk, which is skipped; an upper-case one
        // is critical, and any critical type not handled above is refused.
        default:
            // An animation is Qt's to read, and so is any other chunk a reader must know.
            if (type == chunkType("acTL") || type == chunkType("fcTL") ||
                type == chunkType("fdAT") || (typeBytes[0] & 0x20) == 0) {
                return false;
            }
        }
    }
}

/// Undoes the filter of one row: `in` is the filter byte and the filtered row, `prior` the row
/// above unfiltered (zeros for the first), `out` this row unfiltered. False for an unknown
/// filter.
bool unfilter(Bytes in, Bytes prior, std::uint8_t* out, std::size_t length, std::size_t step) {
    // row skips the filter byte; the uint8_t casts keep every sum modulo 256.
    Bytes row = in + 1;
    switch (in[0]) {
    case 0:
        std::memcpy(out, row, length);
        return true;
    // Sub adds the byte step places to the left; the first step bytes have no left neighbour and
    // are copied.
    case 1:
        std::memcpy(out, row, std::min(step, length));
        for (std::size_t i = step; i < length; ++i) {
            out[i] = std::uint8_t(row[i] + out[i - step]);
        }
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i) {
            out[i] = std::uint8_t(row[i] + prior[i]);
        }
        return true;
    // Average: the first step bytes have a zero left neighbour, so only half the byte above is
    // added. Example: above 200, left 100, filtered 10 gives 10 + 150 = 160.
    case 3:
        for (std::size_t i = 0; i < std::min(step, length); ++i) {
            out[i] = std::uint8_t(row[i] + (prior[i] >> 1));
        }
        for (std::size_t i = step; i < length; ++i) {
            out[i] = std::uint8_t(row[i] + ((unsigned(out[i - step]) + prior[i]) >> 1));
        }
        return true;
    case 4:
        // For the first step bytes left and upper-left count as zero, so the prediction is the
        // byte above.
        for (std::size_t i = 0; i < std::min(step, length); ++i) {
            out[i] = std::uint8_t(row[i] + prior[i]);
        }
        // Paeth predicts whichever of left (a), above (b) and upper-left (c) is nearest to a + b -
        // c, ties going to a, then b. Example: a 10, b 20, c 15 gives pa 5, pb 5, pc 0, so c is
        // predicted.
        for (std::size_t i = step; i < length; ++i) {
            const int a = out[i - step];
            const int b = prior[i];
            const int c = prior[i - step];
            const int pa = std::abs(b - c);
            const int pb = std::abs(a - c);
            const int pc = std::abs(a + b - 2 * c);
            const int predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            out[i] = std::uint8_t(row[i] + predicted);
        }
        return true;
    default:
        return false;
    }
}

/// The colour of each sample value of a grey or palette picture of 8 bits or fewer, as Qt's
/// reader gives it: palette entries (values past the palette show the first), or grey levels
/// spread over 0 to 255, the transparent level see-through.
std::array<QRgb, 256> coloursOf(const Layout& l, bool& alpha) {
    // Values never set stay 0, transparent black.
    std::array<QRgb, 256> colours{};
    const int levels = 1 << l.depth;
    if (l.type == Palette) {
        for (int v = 0; v < levels; ++v) {
            // A value past paletteSize shows entry 0, as sample 7 does with a five-entry palette.
            colours[size_t(v)] = l.palette[size_t(v < l.paletteSize ? v : 0)];
        }
        // alpha turns true only when some entry given by tRNS is below 255; a tRNS of all 255
        // leaves the picture opaque.
        for (int i = 0; i < l.transparentCount; ++i) {
            alpha = alpha || qAlpha(l.palette[size_t(i)]) < 255;
        }
        return colours;
    }
    for (int v = 0; v < levels; ++v) {
        // Spreads the levels evenly: at 2 bits the four values become 0, 85, 170 and 255.
        const int c = v * 255 / (levels - 1);
        colours[size_t(v)] = qRgb(c, c, c);
    }
    // A key beyond the depth's range, such as 20 in a 4-bit picture, makes nothing transparent and
    // leaves alpha as it was.
    if (l.hasKey && l.key[0] < std::uint32_t(levels)) {
        // One-bit grey keeps the colour of its see-through level; deeper grey turns it black.
        colours[l.key[0]] = l.depth == 1 ? colours[l.key[0]] & 0x00ffffffu : 0u;
        alpha = true;
    }
    return colours;
}

/// One unfiltered row as 32-bit pixels.
void expandRow(const Layout& l, const std::array<QRgb, 256>& colours, Bytes in, QRgb* out) {
    // in holds rowBytes unfiltered bytes; out gets width pixels.
    const std::uint32_t w = l.width;
    switch (l.type) {
    case Grey:
    case Palette:
        if (l.depth == 8) {
            for (std::uint32_t x = 0; x < w; ++x) {
                out[x] = colours[in[x]];
            }
        } else {
            // Samples are packed high bits first. At 2 bits perByte is 4, and pixel 5 sits in byte
            // 1 with shift 8 - 2 * 2 = 4, so bits 5 and 4 are read.
            const int perByte = 8 / l.depth;
            const unsigned mask = (1u << l.depth) - 1;
            for (std::uint32_t x = 0; x < w; ++x) {
                const int shift = 8 - l.depth * (1 + int(x % unsigned(perByte)));
                out[x] = colours[(in[x / unsigned(perByte)] >> shift) & mask];
            }
        }
        return;
    case Rgb:
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t r = in[3 * x];
            const std::uint8_t g = in[3 * x + 1];
            const std::uint8_t b = in[3 * x + 2];
            // readChunks refuses keys above 255, so comparing them with 8-bit samples is exact.
            const bool clear = l.hasKey && r == l.key[0] && g == l.key[1] && b == l.key[2];
            out[x] = qRgba(r, g, b, clear ? 0 : 255);
        }
        return;
    case GreyAlpha:
        for (std::uint32_t x = 0; x < w; ++x) {
            out[x] = qRgba(in[2 * x], in[2 * x], in[2 * x], in[2 * x + 1]);
        }
        return;
    // Only Rgba reaches here, as validHeader refuses every other type.
    default:
        for (std::uint32_t x = 0; x < w; ++x) {
            out[x] = qRgba(in[4 * x], in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]);
        }
    }
}

// Deleter for the unique_ptr below, so the decompressor is freed on every return path.
struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

/// The most image data the PNG library behind Qt's reader takes in one chunk.
std::size_t mostDataChunk(const Layout& l) {
    // Example: RGB 100 wide and 10 high: factor 301, most 3010, plus 6 + 5 * 11 = 61 gives 3071,
    // which the floor raises to kMostChunk. Only pictures whose raw rows approach that size get a
    // larger bound, never above 2^31 - 1.
    const std::size_t rows = l.height;
    std::size_t factor = std::size_t(l.width) * std::size_t(l.channels) + 1;
    std::size_t most = rows * factor;
    factor = std::min<std::size_t>(factor, 32566);
    most += 6 + 5 * (most / factor + 1);
    return std::max<std::size_t>(std::min<std::size_t>(most, 0x7fffffffu), kMostChunk);
}

} // namespace

std::optional<PlainPng> decodePlainPng(const QByteArray& bytes) {
    // bad_alloc from the vectors or the joined copy becomes nothing, like any other refusal.
    try {
        const auto* p = reinterpret_cast<Bytes>(bytes.constData());
        Layout l;
        if (!readChunks(p, std::size_t(bytes.size()), l)) {
            return std::nullopt;
        }
        const std::size_t w = l.width;
        const std::size_t h = l.height;
        // w and h are each at most kMostSide, so the 64-bit product cannot overflow.
        if (std::uint64_t(w) * h * 4 > std::uint64_t(kMaxDecodedBytes)) {
            return std::nullopt;
        }
        // Example: 10 pixels of 4-bit grey take (10 * 1 * 4 + 7) / 8 = 5 bytes; each raw row adds
        // its filter byte.
        const std::size_t rowBytes = (w * std::size_t(l.channels) * std::size_t(l.depth) + 7) / 8;
        const std::size_t rawRow = rowBytes + 1;
        const std::size_t rawSize = rawRow * h;
        const std::size_t outRow = w * 4;
        const std::size_t outSize = outRow * h;

        // The compressed image data in one piece: as it is when it has one chunk.
        std::size_t compressedSize = 0;
        const std::size_t most = mostDataChunk(l);
        // A single image data chunk above mostDataChunk refuses the whole picture.
        for (const auto& [at, length] : l.data) {
            if (length > most) {
                return std::nullopt;
            }
            compressedSize += length;
        }
        std::vector<std::uint8_t> joined;
        // l.data is never empty here, since readChunks returns true only at an IEND that follows
        // image data.
        Bytes compressed = p + l.data.front().first;
        if (l.data.size() > 1) {
            joined.reserve(compressedSize);
            for (const auto& [at, length] : l.data) {
                joined.insert(joined.end(), p + at, p + at + length);
            }
            compressed = joined.data();
        }

        // The filtered rows are inflated into the end of the pixel buffer and turned into
        // pixels from the top: a row of pixels is never longer than a filtered row and its
        // filter byte, so it only ever covers filtered rows already read.
        LargePixelBuffer buffer(std::max(outSize, rawSize));
        if (buffer.empty()) {
            return std::nullopt;
        }
        // raw takes the last rawSize bytes. Pixel row y ends at (y + 1) * outRow, never past where
        // raw row y + 1 starts, whichever size is larger. Example: 1-bit grey 16 wide, 2 high:
        // outRow 64, rawRow 3, buffer 128, raw at 122; pixel row 0 ends at 64, raw row 1 starts at
        // 125. Raw row y is copied into row by unfilter before its pixels are written.
        std::uint8_t* raw = buffer.data() + (std::max(outSize, rawSize) - rawSize);
        const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater(
            libdeflate_alloc_decompressor());
        if (!inflater) {
            return std::nullopt;
        }
        std::size_t read = 0;
        std::size_t written = 0;
        // Both counts must match exactly: bytes left after the zlib stream, or inflated output
        // longer or shorter than the rows need, refuse the picture.
        if (libdeflate_zlib_decompress_ex(inflater.get(), compressed, compressedSize, raw, rawSize,
                                          &read, &written) != LIBDEFLATE_SUCCESS ||
            read != compressedSize || written != rawSize) {
            return std::nullopt;
        }
        // The joined copy is released before the rows are expanded.
        joined = {};

        PlainPng out;
        // Grey and palette pictures may still turn hasAlpha on inside coloursOf.
        out.hasAlpha = l.type == GreyAlpha || l.type == Rgba || (l.type == Rgb && l.hasKey);
        std::array<QRgb, 256> colours{};
        if (l.type == Grey || l.type == Palette) {
            colours = coloursOf(l, out.hasAlpha);
        }
        // Bytes per pixel the filters look back, at least 1: 4 for RGBA, 1 for any picture below 8
        // bits per pixel.
        const std::size_t step = std::max<std::size_t>(1, std::size_t(l.channels * l.depth) / 8);
        std::vector<std::uint8_t> prior(rowBytes, 0);
        std::vector<std::uint8_t> row(rowBytes);
        // prior starts as zeros for the first row; the swap makes each row just unfiltered the
        // next row's prior.
        for (std::size_t y = 0; y < h; ++y) {
            if (!unfilter(raw + y * rawRow, prior.data(), row.data(), rowBytes, step)) {
                return std::nullopt;
            }
            expandRow(l, colours, row.data(), reinterpret_cast<QRgb*>(buffer.data() + y * outRow));
            std::swap(prior, row);
        }
        // outRow, w * 4, is the stride the rows were written with.
        out.image = buffer.intoImage(int(w), int(h), qsizetype(outRow), QImage::Format_ARGB32);
        if (out.image.isNull()) {
            return std::nullopt;
        }
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace tavrel
