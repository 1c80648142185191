#pragma once

// Small pictures and file readers shared by the batch, PNG and ZIP tests.

#include <gif_lib.h>
#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace tavrel::test {

/// A picture whose every pixel differs from its neighbours, with alpha when asked.
inline QImage patternImage(int w, int h, bool alpha) {
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 a = alpha ? static_cast<quint32>((x * 37 + y * 11) & 0xFF) : 0xFFu;
            line[x] = (a << 24) | (static_cast<quint32>(x * 13 + y) & 0xFF) << 16 |
                      (static_cast<quint32>(y * 7 + x * 3) & 0xFF) << 8 |
                      (static_cast<quint32>(x ^ y) & 0xFF);
        }
    }
    return img;
}

/// The picture written by Qt in a format ("PNG", "BMP", "JPEG").
inline QByteArray qtEncoded(const QImage& image, const char* format, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

/// Every pixel as 0xAARRGGBB, non-premultiplied.
inline std::vector<quint32> pixelsOf(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<quint32> out;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(img.constScanLine(y));
        out.insert(out.end(), line, line + img.width());
    }
    return out;
}

/// A TIFF block with one IFD entry: the orientation tag.
inline QByteArray tiffWithOrientation(int orientation, bool littleEndian) {
    const char o = static_cast<char>(orientation);
    if (littleEndian) {
        return QByteArray("II\x2a\x00\x08\x00\x00\x00"
                          "\x01\x00"
                          "\x12\x01\x03\x00\x01\x00\x00\x00",
                          18) +
               QByteArray(1, o) + QByteArray(7, '\0');
    }
    return QByteArray("MM\x00\x2a\x00\x00\x00\x08"
                      "\x00\x01"
                      "\x01\x12\x00\x03\x00\x00\x00\x01\x00",
                      19) +
           QByteArray(1, o) + QByteArray(6, '\0');
}

/// The JPEG with an APP1 "Exif" segment holding the TIFF block, right after SOI.
inline QByteArray withExifSegment(const QByteArray& jpeg, const QByteArray& tiff) {
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int len = static_cast<int>(body.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment.append(static_cast<char>(len >> 8)).append(static_cast<char>(len & 0xff));
    return jpeg.left(2) + segment + body + jpeg.mid(2);
}

/// One GIF frame: a solid colour and its delay in hundredths of a second.
struct GifFrameFill {
    QColor colour;
    int delayCs;
};

/// An animated GIF of w x h with one solid frame per entry; loop < 0 leaves out the
/// NETSCAPE2.0 block (play once).
inline QByteArray makeGif(int w, int h, const std::vector<GifFrameFill>& frames, int loop) {
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int size) {
            static_cast<QByteArray*>(g->UserData)
                ->append(reinterpret_cast<const char*>(data), size);
            return size;
        },
        &error);
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> colours(4);
    for (size_t i = 0; i < frames.size() && i < 4; ++i) {
        colours[i] = {static_cast<GifByteType>(frames[i].colour.red()),
                      static_cast<GifByteType>(frames[i].colour.green()),
                      static_cast<GifByteType>(frames[i].colour.blue())};
    }
    ColorMapObject* map = GifMakeMapObject(4, colours.data());
    EGifPutScreenDesc(gif, w, h, 2, 0, map);
    if (loop >= 0) {
        const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType sub[] = {1, static_cast<GifByteType>(loop & 0xFF),
                                   static_cast<GifByteType>(loop >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, sizeof(app), app);
        EGifPutExtensionBlock(gif, sizeof(sub), sub);
        EGifPutExtensionTrailer(gif);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = frames[i].delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
        EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
        std::vector<GifPixelType> line(static_cast<size_t>(w), static_cast<GifPixelType>(i));
        for (int y = 0; y < h; ++y) {
            EGifPutLine(gif, line.data(), w);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

/// One chunk of a PNG file.
struct PngChunk {
    QByteArray type;
    QByteArray data;
    bool crcOk = false;
};

inline quint32 readU32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}
inline quint16 readU16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return static_cast<quint16>((p[0] << 8) | p[1]);
}

/// The chunks of a PNG file in order; empty when the signature is wrong or a chunk is cut.
inline std::vector<PngChunk> pngChunks(const QByteArray& png) {
    static const char kSig[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    std::vector<PngChunk> chunks;
    if (png.size() < 8 || std::memcmp(png.constData(), kSig, 8) != 0) {
        return chunks;
    }
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qsizetype len = readU32(png, at);
        if (at + 12 + len > png.size()) {
            return {};
        }
        PngChunk c;
        c.type = png.mid(at + 4, 4);
        c.data = png.mid(at + 8, len);
        const quint32 crc =
            static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + at + 4),
                                       static_cast<uInt>(len + 4)));
        c.crcOk = crc == readU32(png, at + 8 + len);
        chunks.push_back(c);
        at += 12 + len;
    }
    return chunks;
}

/// A frame of an animated PNG as read from its chunks.
struct ApngFrameInfo {
    quint32 width = 0;
    quint32 height = 0;
    quint16 delayNum = 0;
    quint16 delayDen = 0;
    QByteArray imageData; ///< the zlib stream of the frame
};

/// acTL, fcTL and fdAT of an animated PNG; checks the sequence numbers on the way.
struct ApngInfo {
    quint32 frameCount = 0;
    quint32 plays = 0;
    bool sequenceOk = true;
    std::vector<ApngFrameInfo> frames;
};

inline ApngInfo readApng(const QByteArray& png) {
    ApngInfo info;
    quint32 expected = 0;
    for (const PngChunk& c : pngChunks(png)) {
        if (c.type == "acTL") {
            info.frameCount = readU32(c.data, 0);
            info.plays = readU32(c.data, 4);
        } else if (c.type == "fcTL") {
            info.sequenceOk = info.sequenceOk && readU32(c.data, 0) == expected++;
            ApngFrameInfo f;
            f.width = readU32(c.data, 4);
            f.height = readU32(c.data, 8);
            f.delayNum = readU16(c.data, 20);
            f.delayDen = readU16(c.data, 22);
            info.frames.push_back(f);
        } else if (c.type == "IDAT" && !info.frames.empty()) {
            info.frames.back().imageData += c.data;
        } else if (c.type == "fdAT" && !info.frames.empty()) {
            info.sequenceOk = info.sequenceOk && readU32(c.data, 0) == expected++;
            info.frames.back().imageData += c.data.mid(4);
        }
    }
    return info;
}

/// A still PNG (IHDR of the file, the given image data) that Qt can decode, to look at one
/// frame of an animated PNG.
inline QImage decodeApngFrame(const QByteArray& apng, const QByteArray& imageData) {
    QByteArray png = apng.left(8 + 8 + 13 + 4); // signature and IHDR
    auto chunk = [&](const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        const quint32 len = static_cast<quint32>(data.size());
        const quint32 crc = static_cast<quint32>(crc32(
            0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size())));
        const char l[4] = {static_cast<char>(len >> 24), static_cast<char>(len >> 16),
                           static_cast<char>(len >> 8), static_cast<char>(len)};
        const char c[4] = {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                           static_cast<char>(crc >> 8), static_cast<char>(crc)};
        png.append(l, 4).append(body).append(c, 4);
    };
    chunk("IDAT", imageData);
    chunk("IEND", {});
    return QImage::fromData(png, "PNG");
}

/// A 4 x 1 PNG of 16-bit RGB pixels, with a tRNS chunk naming key as transparent when given.
inline QByteArray sixteenBitRgbPng(const std::array<std::array<quint16, 3>, 4>& pixels,
                                   std::optional<std::array<quint16, 3>> key) {
    const auto u16 = [](QByteArray& out, quint32 v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            out.append(char((v >> (8 * i)) & 0xff));
        }
    };
    const auto chunk = [&u16](const char* type, const QByteArray& data) {
        QByteArray c;
        u16(c, quint32(data.size()), 4);
        const QByteArray body = QByteArray(type) + data;
        c += body;
        u16(c,
            quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
            4);
        return c;
    };
    QByteArray header;
    u16(header, 4, 4);
    u16(header, 1, 4);
    header += QByteArray("\x10\x02\x00\x00\x00", 5); // 16 bits, RGB
    QByteArray row(1, '\0');                         // no filter
    for (const auto& p : pixels) {
        for (const quint16 v : p) {
            u16(row, v, 2);
        }
    }
    QByteArray compressed(int(compressBound(uLong(row.size()))), '\0');
    uLongf length = uLongf(compressed.size());
    compress(reinterpret_cast<Bytef*>(compressed.data()), &length,
             reinterpret_cast<const Bytef*>(row.constData()), uLong(row.size()));
    compressed.resize(qsizetype(length));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += chunk("IHDR", header);
    if (key) {
        QByteArray k;
        for (const quint16 v : *key) {
            u16(k, v, 2);
        }
        png += chunk("tRNS", k);
    }
    return png + chunk("IDAT", compressed) + chunk("IEND", {});
}

} // namespace tavrel::test
