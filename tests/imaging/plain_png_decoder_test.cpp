/*
 * Builds PNG files byte by byte (signature, IHDR, optional ancillary, PLTE and tRNS chunks,
 * filtered and zlib-compressed rows split over IDAT chunks, then IEND) and checks decodePlainPng
 * against Qt's PNG reader. A PngCase describes one file. rowsOf makes its pixel rows from a seeded
 * generator, filtered applies the five row filters in turn, and pngOf puts the chunks together.
 * The first test requires decodePlainPng to accept every case from acceptedPngs and, through
 * decodeImage and decodePicture, to give exactly Qt's pixels and alpha flag. The second test
 * breaks or extends a valid file in ways decodePlainPng must refuse, then only requires
 * decodeImage to match Qt or report an error.
 */
#include "imaging/image_decoder.h"
#include "imaging/picture_decoder.h"
#include "imaging/plain_png_decoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// Writes v as four bytes, most significant first, the order PNG uses for lengths, sizes and CRCs;
// e.g. 13 gives 00 00 00 0D.
void putNumber(QByteArray& out, std::uint32_t v) {
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Frames data as a chunk: 4-byte length, 4-byte type, the data, then the CRC-32 of type and data
// together (not the length), so every chunk is 12 bytes longer than its data.
QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray out;
    putNumber(out, std::uint32_t(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out.append(body);
    putNumber(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                       uInt(body.size()))));
    return out;
}

/// What a generated PNG holds. Samples are drawn from a fixed sequence; every filter type is
/// used, row by row, and the image data is split into chunks of `dataChunk` bytes.
struct PngCase {
    // Label streamed into every failed expectation so the failing case can be identified.
    std::string what;
    int width = 13;
    int height = 7;
    int depth = 8;
    // PNG colour type, 2 (RGB) unless a case sets another.
    int type = 2;
    // Number of PLTE entries paletteChunk writes; 0 means pngOf writes no PLTE chunk.
    int paletteSize = 0;
    QByteArray transparency; ///< the tRNS chunk's data; empty for none
    QByteArray ancillary;    ///< whole chunks put before the image data
    // Largest IDAT payload; the 1 MiB default keeps the small cases in one IDAT.
    int dataChunk = 1 << 20;
    int sampleLimit = 256;     ///< samples are below this (palette indices, grey levels)
    bool keyInPicture = false; ///< the first pixel has the tRNS colour
};

PngCase named(std::string what) {
    PngCase s;
    s.what = std::move(what);
    return s;
}

// Samples per pixel for a colour type: 3 for RGB, 2 for grey with alpha, 4 for RGBA, and 1 for
// grey (0) and palette (3).
int channelsOf(int type) {
    return type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
}

/// The unfiltered rows of the case, without filter bytes.
std::vector<QByteArray> rowsOf(const PngCase& s) {
    // Row length rounded up to whole bytes; e.g. 13 one-bit grey samples need (13 + 7) / 8 = 2
    // bytes, and 13 eight-bit RGB pixels need 39.
    const int rowBytes = (s.width * channelsOf(s.type) * s.depth + 7) / 8;
    // Fixed seed, so each case yields the same rows on every run.
    std::uint32_t seed = 12345;
    std::vector<QByteArray> rows;
    const int perSample = 1 << s.depth;
    for (int y = 0; y < s.height; ++y) {
        QByteArray row(rowBytes, '\0');
        // Below 8 bits several samples share a byte and each is ORed in from the high bits down.
        // At depth 2, x = 0 goes at shift 6 and x = 3 at shift 0. Values stay below both 2^depth
        // and sampleLimit.
        if (s.depth < 8) {
            for (int x = 0; x < s.width; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int v = int((seed >> 16) % std::uint32_t(std::min(perSample, s.sampleLimit)));
                const int shift = 8 - s.depth * (1 + x % (8 / s.depth));
                row[x / (8 / s.depth)] = char(quint8(row[x / (8 / s.depth)]) | (v << shift));
            }
        } else {
            // At depth 8 and above each byte is drawn separately, so a 16-bit sample is two
            // independent bytes.
            for (int i = 0; i < rowBytes; ++i) {
                seed = seed * 1103515245u + 12345u;
                // Runs and repeats, so that the filters have something to predict.
                const int v = (seed >> 16) % 4 == 0 ? int((seed >> 20) % 256) : (i * 7 + y * 3);
                // The modulo keeps every byte below sampleLimit; the three-level RGB case gets
                // only 0, 1 and 2.
                row[i] = char(v % s.sampleLimit);
            }
        }
        rows.push_back(row);
    }
    // Copies the low byte of each two-byte tRNS sample into the first pixel's three bytes, so with
    // 8-bit RGB that pixel equals the transparent key.
    if (s.keyInPicture && s.transparency.size() == 6) {
        for (int c = 0; c < 3; ++c) {
            rows[0][c] = s.transparency[2 * c + 1];
        }
    }
    return rows;
}

// Filters row y with type y % 5, cycling None, Sub, Up, Average and Paeth. step is bytes per pixel
// and sets how far back a and c look. The first row predicts from an all-zero prior row.
QByteArray filtered(const std::vector<QByteArray>& rows, int step) {
    QByteArray out;
    QByteArray prior(rows.front().size(), '\0');
    for (size_t y = 0; y < rows.size(); ++y) {
        const QByteArray& row = rows[y];
        const int filter = int(y % 5);
        out.append(char(filter));
        for (int i = 0; i < row.size(); ++i) {
            // a is the byte one pixel to the left, b the byte above and c the one above-left, each
            // zero outside the image.
            const int a = i >= step ? quint8(row[i - step]) : 0;
            const int b = quint8(prior[i]);
            const int c = i >= step ? quint8(prior[i - step]) : 0;
            int predicted = 0;
            switch (filter) {
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4: {
                // Paeth: pa, pb and pc are the distances of a + b - c from a, b and c, and ties go
                // to a, then b, then c.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                break;
            }
            default:
                break;
            }
            // The difference wraps through char, so a byte of 5 with a prediction of 9 is stored
            // as 252.
            out.append(char(quint8(row[i]) - predicted));
        }
        // The next row must predict from this row's unfiltered bytes, not the filtered output.
        prior = row;
    }
    return out;
}

// Compresses at level 9 into a buffer of compressBound size, then trims it to the length compress2
// writes back into size.
QByteArray zlibOf(const QByteArray& data) {
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

// IHDR data is 13 bytes: width, height, depth, colour type, compression 0, filter 0 and the
// interlace method, which is 1 only in the refused interlaced case.
QByteArray headerChunk(const PngCase& s, int interlace = 0) {
    QByteArray ihdr;
    putNumber(ihdr, std::uint32_t(s.width));
    putNumber(ihdr, std::uint32_t(s.height));
    ihdr.append(char(s.depth))
        .append(char(s.type))
        .append('\0')
        .append('\0')
        .append(char(interlace));
    return chunk("IHDR", ihdr);
}

// Entry i is (i * 37, 255 - i * 11, i * i), each truncated to a byte.
QByteArray paletteChunk(const PngCase& s) {
    QByteArray plte;
    for (int i = 0; i < s.paletteSize; ++i) {
        plte.append(char(i * 37)).append(char(255 - i * 11)).append(char(i * i));
    }
    return chunk("PLTE", plte);
}

/// The image data, compressed, in chunks.
QByteArray dataChunks(const QByteArray& compressed, int chunkSize) {
    QByteArray out;
    // E.g. 12 compressed bytes with chunkSize 5 give IDATs of 5, 5 and 2 bytes; empty input gives
    // no IDAT.
    for (qsizetype at = 0; at < compressed.size(); at += chunkSize) {
        out.append(chunk("IDAT", compressed.mid(at, chunkSize)));
    }
    return out;
}

// Chunk order: IHDR, the case's ancillary chunks, PLTE, tRNS, the IDATs, IEND.
QByteArray pngOf(const PngCase& s) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    out.append(headerChunk(s));
    out.append(s.ancillary);
    if (s.paletteSize > 0) {
        out.append(paletteChunk(s));
    }
    if (!s.transparency.isEmpty()) {
        out.append(chunk("tRNS", s.transparency));
    }
    // Bytes per pixel for filtering, at least 1: 3 for 8-bit RGB, 4 for 8-bit RGBA, 6 for 16-bit
    // RGB, and 1 for any sub-byte depth.
    const int step = std::max(1, channelsOf(s.type) * s.depth / 8);
    out.append(dataChunks(zlibOf(filtered(rowsOf(s), step)), s.dataChunk));
    out.append(chunk("IEND", {}));
    return out;
}

// Grey tRNS data: one two-byte level, high byte first; out-of-range levels such as 300 at depth 8
// are written as given.
QByteArray greyKey(int level) {
    return QByteArray(1, char(level >> 8)) + QByteArray(1, char(level & 0xff));
}

/// Qt's reader on its own, as the program read every PNG before: the picture as read, and
/// converted to Format_ARGB32.
QImage qtRead(const QByteArray& bytes) {
    // Reads with the format forced to png and auto-transform off, returning Qt's own pixel format;
    // callers convert before comparing.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    return reader.read();
}

// Sizes are asserted first so the pixel loop stays inside both images. An ASSERT here returns only
// from this helper.
void expectSamePixels(const QImage& ours, const QImage& qts, const std::string& what) {
    ASSERT_EQ(ours.size(), qts.size()) << what;
    for (int y = 0; y < qts.height(); ++y) {
        for (int x = 0; x < qts.width(); ++x) {
            ASSERT_EQ(ours.pixel(x, y), qts.pixel(x, y)) << what << " at " << x << "," << y;
        }
    }
}

// Every case Qt can read and decodePlainPng must accept: grey and palette at depths 1 to 8, grey
// keys, palette alphas, RGB with and without a key, grey alpha, RGBA, ancillary chunks, split
// image data and large pictures.
std::vector<PngCase> acceptedPngs() {
    QByteArray gamma = chunk("gAMA", QByteArray("\x00\x00\xb1\x8f", 4));
    QByteArray srgb = chunk("sRGB", QByteArray(1, '\0'));
    QByteArray text = chunk("tEXt", QByteArray("Comment\0made by hand", 20));
    // iCCP data: the name "junk", its terminator, compression method 0, then a compressed text
    // that is no ICC profile.
    QByteArray icc = chunk("iCCP", QByteArray("junk\0\0", 6) + zlibOf("not a profile"));
    // cHRM carries eight 4-byte values; here every byte is 1.
    QByteArray chrm = chunk("cHRM", QByteArray(32, '\x01'));
    std::vector<PngCase> cases;
    for (const int depth : {1, 2, 4, 8}) {
        const int levels = 1 << depth;
        cases.push_back(named("grey " + std::to_string(depth)));
        cases.back().depth = depth;
        cases.back().type = 0;
        // Keys inside the depth's range (0, 1, levels - 1) and outside it (levels, 300).
        for (const int key : {0, 1, levels - 1, levels, 300}) {
            PngCase s = named("grey " + std::to_string(depth) + " key " + std::to_string(key));
            s.depth = depth;
            s.type = 0;
            s.transparency = greyKey(key);
            cases.push_back(s);
        }
        // Palette sizes; e.g. depth 4 gives 2, 9 and 16 entries.
        for (const int colours : {2, levels / 2 + 1, levels}) {
            if (colours < 2 || colours > 256) {
                continue;
            }
            PngCase s =
                named("palette " + std::to_string(depth) + " of " + std::to_string(colours));
            s.depth = depth;
            s.type = 3;
            s.paletteSize = colours;
            s.sampleLimit = colours;
            cases.push_back(s);
            // Alphas for some entries; then all given alphas opaque; then indices past the end.
            s.what += " alpha";
            // tRNS gives entry 0 alpha 0 and entry 1 alpha 0x80; entries after these stay opaque.
            s.transparency = QByteArray("\x00\x80", std::min(colours, 2));
            cases.push_back(s);
            s.what += " opaque";
            // A single alpha of 255 for entry 0: a tRNS chunk is present, but no entry is
            // transparent.
            s.transparency = QByteArray(1, '\xff');
            cases.push_back(s);
            // Only a palette shorter than 2^depth lets an index point past its end. The name is
            // reset so the alpha and opaque suffixes do not carry over.
            if (colours < levels) {
                s.what = "palette " + std::to_string(depth) + " indices past the palette";
                s.transparency = {};
                s.sampleLimit = levels;
                cases.push_back(s);
            }
        }
    }
    PngCase rgb = named("rgb");
    cases.push_back(rgb);
    rgb.what = "rgb key";
    rgb.transparency = QByteArray("\x00\x10\x00\x20\x00\x30", 6);
    rgb.keyInPicture = true;
    cases.push_back(rgb);
    rgb.what = "rgb key unused";
    rgb.keyInPicture = false;
    cases.push_back(rgb);
    rgb.what = "rgb of three levels, so that the predictors often tie";
    rgb.transparency = {};
    // Bytes limited to 0..2 make neighbouring bytes often equal, so Paeth's distances tie; width
    // 40 gives more such pixels.
    rgb.sampleLimit = 3;
    rgb.width = 40;
    cases.push_back(rgb);
    PngCase greyAlpha = named("grey alpha");
    greyAlpha.type = 4;
    cases.push_back(greyAlpha);
    PngCase rgba = named("rgba");
    rgba.type = 6;
    cases.push_back(rgba);
    rgba.what = "rgba with gAMA, cHRM, sRGB, iCCP and text, data in chunks of 5 bytes";
    rgba.ancillary = gamma + chrm + srgb + icc + text;
    rgba.dataChunk = 5;
    cases.push_back(rgba);
    PngCase one = named("rgb 1 x 1");
    one.width = one.height = 1;
    cases.push_back(one);
    PngCase palette = named("palette 8 with gAMA and text");
    palette.type = 3;
    palette.paletteSize = 200;
    palette.sampleLimit = 200;
    palette.ancillary = gamma + text;
    cases.push_back(palette);
    // Buffers of 1 MiB and more are mapped in huge pages.
    PngCase large = named("rgb 700 x 500");
    large.width = 700;
    large.height = 500;
    cases.push_back(large);
    large.what = "rgba 700 x 500";
    large.type = 6;
    cases.push_back(large);
    large.what = "palette 4 of 16, 1000 x 600";
    large.width = 1000;
    large.height = 600;
    large.type = 3;
    large.depth = 4;
    large.paletteSize = 16;
    large.sampleLimit = 16;
    cases.push_back(large);
    return cases;
}

TEST(PlainPngDecoder, GivesQtsPixelsAndAlphaForEveryKindItReads) {
    for (const PngCase& png : acceptedPngs()) {
        const QByteArray bytes = pngOf(png);
        const QImage qt = qtRead(bytes);
        ASSERT_FALSE(qt.isNull()) << png.what;
        const std::optional<PlainPng> plain = decodePlainPng(bytes);
        // A case that Qt reads but decodePlainPng declines fails here.
        ASSERT_TRUE(plain.has_value()) << png.what << ": left to Qt's reader";
        EXPECT_EQ(plain->image.format(), QImage::Format_ARGB32) << png.what;
        EXPECT_EQ(plain->hasAlpha, qt.hasAlphaChannel()) << png.what;
        expectSamePixels(plain->image, qt.convertToFormat(QImage::Format_ARGB32), png.what);

        // Through both entry points, as the sheet loader and the batch see them.
        const Result<QImage> sheet = decodeImage(bytes);
        ASSERT_TRUE(sheet) << png.what;
        EXPECT_EQ(sheet->format(), QImage::Format_ARGB32) << png.what;
        expectSamePixels(*sheet, qt.convertToFormat(QImage::Format_ARGB32), png.what);
        const PictureDecodeResult picture = decodePicture(bytes);
        ASSERT_EQ(picture.kind, PictureDecodeResult::Kind::Decoded) << png.what;
        ASSERT_EQ(picture.picture.frames.size(), 1u) << png.what;
        EXPECT_EQ(picture.picture.hasAlpha, qt.hasAlphaChannel()) << png.what;
        // decodePicture yields RGB32 for opaque pictures and ARGB32 otherwise, so Qt's image is
        // converted to the same format before comparing.
        const QImage::Format normal =
            qt.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(picture.picture.frames[0].image.format(), normal) << png.what;
        expectSamePixels(picture.picture.frames[0].image, qt.convertToFormat(normal), png.what);
    }
}

TEST(PlainPngDecoder, LeavesEverythingElseToQtsReader) {
    PngCase base = named("rgb");
    const QByteArray good = pngOf(base);
    // Offsets of the first IDAT and of IEND, moved back 4 bytes to each chunk's length field so
    // cuts and insertions fall on chunk boundaries.
    const qsizetype dataAt = good.indexOf("IDAT") - 4;
    const qsizetype endAt = good.indexOf("IEND") - 4;
    const auto changed = [&](qsizetype at, char byte) {
        QByteArray b = good;
        b[at] = byte;
        return b;
    };
    const auto withBefore = [&](qsizetype at, const QByteArray& extra) {
        return good.left(at) + extra + good.mid(at);
    };
    PngCase deep = base;
    deep.depth = 16;
    PngCase greyAlpha16 = base;
    greyAlpha16.type = 4;
    greyAlpha16.depth = 16;
    QByteArray interlaced = good;
    // IHDR is 12 + 13 = 25 bytes right after the 8-byte signature; it is replaced with one that
    // asks for interlacing.
    interlaced.replace(8, 25, headerChunk(base, 1));
    // The same pixels with a filter byte of 5 on the first row.
    const std::vector<QByteArray> rows = rowsOf(base);
    QByteArray badFilter = filtered(rows, 3);
    // Byte 0 is the first row's filter type; 4 (Paeth) is the highest defined.
    badFilter[0] = 5;
    // Two stray bytes after a complete zlib stream inside the IDAT.
    QByteArray extraData = zlibOf(filtered(rows, 3)) + "xx";
    PngCase palette = named("palette");
    palette.type = 3;
    palette.paletteSize = 4;
    palette.sampleLimit = 4;
    const QByteArray palettePng = pngOf(palette);
    // PLTE with 4 entries is 12 bytes of data plus 12 of framing, so dropping plteAt to plteAt +
    // 24 removes exactly that chunk.
    const qsizetype plteAt = palettePng.indexOf("PLTE") - 4;
    // Byte size - 20 lies in the last IDAT's data, just before its CRC and the 12-byte IEND, so
    // that CRC no longer matches. ABCD starts with a capital, which marks it critical. The split
    // case puts tEXt and a second IDAT after the first IDAT.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"16-bit rgb", pngOf(deep)},
        {"16-bit grey alpha", pngOf(greyAlpha16)},
        {"interlaced", interlaced},
        {"a wrong checksum", changed(good.size() - 20, char(good[good.size() - 20] ^ 1))},
        {"cut short", good.left(good.size() - 30)},
        {"no end chunk", good.left(endAt)},
        {"an unknown filter",
         good.left(dataAt) + chunk("IDAT", zlibOf(badFilter)) + chunk("IEND", {})},
        {"data after the compressed stream",
         good.left(dataAt) + chunk("IDAT", extraData) + chunk("IEND", {})},
        {"too little data",
         good.left(dataAt) + chunk("IDAT", zlibOf(filtered(rows, 3).left(20))) + chunk("IEND", {})},
        {"an animation", withBefore(dataAt, chunk("acTL", QByteArray(8, '\0')))},
        {"an unknown critical chunk", withBefore(dataAt, chunk("ABCD", "x"))},
        {"a grey key on rgb", withBefore(dataAt, chunk("tRNS", greyKey(1)))},
        {"image data split by another chunk",
         withBefore(endAt, chunk("tEXt", QByteArray("a\0b", 3)) + chunk("IDAT", zlibOf("")))},
        {"a palette without its chunk", palettePng.left(plteAt) + palettePng.mid(plteAt + 12 + 12)},
        {"transparency for more entries than the palette",
         palettePng.left(palettePng.indexOf("IDAT") - 4) + chunk("tRNS", QByteArray(5, '\x10')) +
             palettePng.mid(palettePng.indexOf("IDAT") - 4)},
    };
    // decodePlainPng must refuse every case. decodeImage may still read one through Qt, and then
    // must give Qt's pixels.
    for (const auto& c : cases) {
        const QByteArray& bytes = c.bytes;
        EXPECT_FALSE(decodePlainPng(bytes).has_value()) << c.what;
        // Left to Qt's reader, the picture reads as it always did, or fails with a message.
        const QImage qt = qtRead(bytes);
        const Result<QImage> sheet = decodeImage(bytes);
        if (sheet) {
            ASSERT_FALSE(qt.isNull()) << c.what;
            expectSamePixels(*sheet, qt.convertToFormat(QImage::Format_ARGB32), c.what);
        } else {
            EXPECT_FALSE(sheet.error().isEmpty()) << c.what;
        }
    }
}

} // namespace
} // namespace tavrel
