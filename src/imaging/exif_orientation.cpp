/*
 * Finds the EXIF orientation by walking the file's own structure. readExifOrientation picks JPEG
 * or PNG by signature, the walker finds the EXIF block (an APP1 "Exif" segment or an eXIf chunk),
 * and orientationFromTiff looks for tag 0x0112 in the first IFD. Each step checks offsets and
 * lengths against the buffer, and anything malformed gives 1. applyExifOrientation builds a new
 * 32-bit image with the pixels moved into the upright orientation.
 */
#include "imaging/exif_orientation.h"

#include <cstring>

namespace tavrel {

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kTypeShort = 3;

quint16 beU16(const uchar* p) {
    return static_cast<quint16>((p[0] << 8) | p[1]);
}
quint32 beU32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

/// Orientation from a TIFF structure (the body of an EXIF block), or 1.
int orientationFromTiff(const uchar* data, size_t size) {
    // The TIFF header needs 8 bytes: byte order "II" or "MM", the number 42, and the offset of the
    // first IFD.
    if (size < 8) {
        return 1;
    }
    bool little = false;
    if (data[0] == 'I' && data[1] == 'I') {
        little = true;
    } else if (!(data[0] == 'M' && data[1] == 'M')) {
        return 1;
    }
    auto u16 = [&](size_t at) -> quint16 {
        return little ? static_cast<quint16>(data[at] | (data[at + 1] << 8)) : beU16(data + at);
    };
    auto u32 = [&](size_t at) -> quint32 {
        return little ? (quint32(data[at]) | (quint32(data[at + 1]) << 8) |
                         (quint32(data[at + 2]) << 16) | (quint32(data[at + 3]) << 24))
                      : beU32(data + at);
    };
    if (u16(2) != 42) {
        return 1;
    }
    const size_t ifd = u32(4);
    // Since size is at least 8 here, size - 2 cannot wrap, and the test ensures the two-byte entry
    // count can be read.
    if (ifd > size - 2) {
        return 1;
    }
    const size_t count = u16(ifd);
    for (size_t i = 0; i < count; ++i) {
        // Each IFD entry is 12 bytes: tag, type, count and a four-byte value field. A single SHORT
        // sits in the first two bytes of that field, at entry + 8.
        const size_t entry = ifd + 2 + i * 12;
        if (entry + 12 > size) {
            return 1;
        }
        if (u16(entry) == kOrientationTag) {
            // Only a single SHORT is taken; any other type or count gives 1 rather than a misread
            // value.
            if (u16(entry + 2) != kTypeShort || u32(entry + 4) != 1) {
                return 1;
            }
            const int value = u16(entry + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

int orientationFromJpeg(const uchar* data, size_t size) {
    size_t at = 2; // after SOI
    // Four bytes are needed to read a marker and its length; a segment cut short before that ends
    // the search with 1.
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            return 1;
        }
        const uchar marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // markers without a length
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) { // image data or end: no metadata follows
            return 1;
        }
        const size_t length = beU16(data + at + 2);
        // The length counts its own two bytes, so the segment spans at + 2 to at + 2 + length; a
        // length past the buffer gives 1.
        if (length < 2 || at + 2 + length > size) {
            return 1;
        }
        const uchar* body = data + at + 4;
        const size_t bodySize = length - 2;
        if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
            return orientationFromTiff(body + 6, bodySize - 6);
        }
        at += 2 + length;
    }
    return 1;
}

int orientationFromPng(const uchar* data, size_t size) {
    size_t at = 8; // after the signature
    while (at + 12 <= size) {
        const size_t length = beU32(data + at);
        // A chunk is 4 bytes of length, 4 of type, the data and a 4-byte CRC. Since at + 12 <=
        // size, comparing against size - at - 12 checks that the data fits without overflowing.
        if (length > size - at - 12) {
            return 1;
        }
        const uchar* type = data + at + 4;
        if (std::memcmp(type, "eXIf", 4) == 0) {
            return orientationFromTiff(data + at + 8, length);
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return 1;
        }
        at += 12 + length;
    }
    return 1;
}

} // namespace

int readExifOrientation(const QByteArray& fileBytes) {
    const auto* data = reinterpret_cast<const uchar*>(fileBytes.constData());
    const auto size = static_cast<size_t>(fileBytes.size());
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
        return orientationFromJpeg(data, size);
    }
    static const uchar kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
        return orientationFromPng(data, size);
    }
    return 1;
}

QImage applyExifOrientation(const QImage& image, int orientation) {
    // Pixels are copied as quint32, so only 32-bit images are turned; other depths, null images
    // and orientations 1 or unknown come back unchanged.
    if (orientation < 2 || orientation > 8 || image.isNull() || image.depth() != 32) {
        return image;
    }
    const int w = image.width();
    const int h = image.height();
    const bool swap = orientation >= 5;
    QImage out(swap ? h : w, swap ? w : h, image.format());
    // An allocation failure gives a null image, not the unturned input.
    if (out.isNull()) {
        return {};
    }
    const int outW = out.width();
    const int outH = out.height();
    for (int y = 0; y < outH; ++y) {
        auto* dst = reinterpret_cast<quint32*>(out.scanLine(y));
        if (!swap) {
            // Orientation 2 mirrors columns, 3 mirrors both (a half turn), and 4 mirrors rows
            // only.
            const int sy = (orientation == 3 || orientation == 4) ? h - 1 - y : y;
            const auto* src = reinterpret_cast<const quint32*>(image.constScanLine(sy));
            const bool mirror = orientation == 2 || orientation == 3;
            for (int x = 0; x < outW; ++x) {
                dst[x] = src[mirror ? w - 1 - x : x];
            }
            continue;
        }
        // Rows of the result are columns of the picture.
        const int sx = (orientation == 5 || orientation == 6) ? y : w - 1 - y;
        const bool fromBottom = orientation == 6 || orientation == 7;
        for (int x = 0; x < outW; ++x) {
            const int sy = fromBottom ? h - 1 - x : x;
            dst[x] = reinterpret_cast<const quint32*>(image.constScanLine(sy))[sx];
        }
    }
    return out;
}

} // namespace tavrel
