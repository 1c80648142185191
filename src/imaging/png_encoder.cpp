#include "imaging/png_encoder.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace tavrel {

namespace {

void putU32(QByteArray& out, quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}
void putU16(QByteArray& out, quint16 v) {
    const char b[2] = {char(v >> 8), char(v)};
    out.append(b, 2);
}

void putChunk(QByteArray& out, const char type[4], const QByteArray& data) {
    putU32(out, quint32(data.size()));
    QByteArray body(type, 4);
    body.append(data);
    out.append(body);
    putU32(out,
           quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

inline int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

/// Filtered scan lines (Paeth on every row) of the picture, deflated at level 6.
QByteArray compressedRows(const QImage& source, int width, int height, int channels) {
    const QImage img = source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    const size_t stride = size_t(width) * size_t(channels);
    std::vector<unsigned char> prev(stride, 0);
    std::vector<unsigned char> cur(stride);
    std::vector<unsigned char> raw;
    raw.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const bool inside = y < img.height();
        const auto* px = inside ? reinterpret_cast<const quint32*>(img.constScanLine(y)) : nullptr;
        for (int x = 0; x < width; ++x) {
            const quint32 p = (inside && x < img.width()) ? px[x] : 0u;
            unsigned char* d = &cur[size_t(x) * size_t(channels)];
            d[0] = static_cast<unsigned char>(p >> 16);
            d[1] = static_cast<unsigned char>(p >> 8);
            d[2] = static_cast<unsigned char>(p);
            if (channels == 4) {
                d[3] = static_cast<unsigned char>(p >> 24);
            }
        }
        raw.push_back(4); // Paeth
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= size_t(channels) ? cur[i - size_t(channels)] : 0;
            const int b = prev[i];
            const int c = i >= size_t(channels) ? prev[i - size_t(channels)] : 0;
            raw.push_back(static_cast<unsigned char>(cur[i] - paeth(a, b, c)));
        }
        std::swap(prev, cur);
    }
    uLongf bound = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &bound, raw.data(), uLong(raw.size()), 6);
    out.resize(qsizetype(bound));
    return out;
}

QByteArray header(int width, int height, int colourType) {
    QByteArray ihdr;
    putU32(ihdr, quint32(width));
    putU32(ihdr, quint32(height));
    ihdr.append(char(8));          // bit depth
    ihdr.append(char(colourType)); // 2 = RGB, 6 = RGBA
    ihdr.append(char(0));          // deflate
    ihdr.append(char(0));          // adaptive filtering
    ihdr.append(char(0));          // no interlace
    return ihdr;
}

const char kSignature[8] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1a), '\n'};

} // namespace

QByteArray encodePng(const QImage& image, PngColor color) {
    const int channels = color == PngColor::Rgba ? 4 : 3;
    QByteArray out(kSignature, 8);
    putChunk(out, "IHDR", header(image.width(), image.height(), channels == 4 ? 6 : 2));
    putChunk(out, "IDAT", compressedRows(image, image.width(), image.height(), channels));
    putChunk(out, "IEND", {});
    return out;
}

QByteArray encodeApng(const std::vector<ApngFrame>& frames, quint32 loops) {
    if (frames.empty()) {
        return {};
    }
    const int w = frames.front().image.width();
    const int h = frames.front().image.height();
    QByteArray out(kSignature, 8);
    putChunk(out, "IHDR", header(w, h, 6));
    QByteArray actl;
    putU32(actl, quint32(frames.size()));
    putU32(actl, loops);
    putChunk(out, "acTL", actl);
    quint32 sequence = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        QByteArray fctl;
        putU32(fctl, sequence++);
        putU32(fctl, quint32(w));
        putU32(fctl, quint32(h));
        putU32(fctl, 0); // x offset
        putU32(fctl, 0); // y offset
        putU16(fctl, frames[i].delayNumerator);
        putU16(fctl, frames[i].delayDenominator);
        fctl.append(char(0)); // dispose: none
        fctl.append(char(0)); // blend: source
        putChunk(out, "fcTL", fctl);
        const QByteArray data = compressedRows(frames[i].image, w, h, 4);
        if (i == 0) {
            putChunk(out, "IDAT", data);
        } else {
            QByteArray fdat;
            putU32(fdat, sequence++);
            fdat.append(data);
            putChunk(out, "fdAT", fdat);
        }
    }
    putChunk(out, "IEND", {});
    return out;
}

} // namespace tavrel
