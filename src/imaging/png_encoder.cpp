#include "imaging/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace tavrel {

namespace {

/// Image data is split into chunks of this size, far below the format's 2^31 - 1 limit.
constexpr size_t kMaxChunkData = size_t(1) << 20;

void putU32(QByteArray& out, quint32 v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 4);
}
void putU16(QByteArray& out, quint16 v) {
    const char b[2] = {static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 2);
}

void putChunk(QByteArray& out, const char type[4], const char* data, size_t size) {
    putU32(out, static_cast<quint32>(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, static_cast<qsizetype>(size));
    putU32(out,
           static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start),
                                      static_cast<uInt>(size + 4))));
}
void putChunk(QByteArray& out, const char type[4], const QByteArray& data) {
    putChunk(out, type, data.constData(), static_cast<size_t>(data.size()));
}

inline unsigned char paeth(unsigned char a, unsigned char b, unsigned char c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

/// Writes deflated image data as IDAT chunks, or as fdAT chunks that each take the next
/// sequence number.
class ImageDataWriter {
public:
    ImageDataWriter(QByteArray& out, quint32* sequence) : m_out(out), m_sequence(sequence) {}
    void write(const unsigned char* data, size_t size) {
        while (size > 0) {
            const size_t n = std::min(size, kMaxChunkData);
            if (m_sequence == nullptr) {
                putChunk(m_out, "IDAT", reinterpret_cast<const char*>(data), n);
            } else {
                QByteArray body;
                body.reserve(static_cast<qsizetype>(n + 4));
                putU32(body, (*m_sequence)++);
                body.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
                putChunk(m_out, "fdAT", body);
            }
            data += n;
            size -= n;
        }
    }

private:
    QByteArray& m_out;
    quint32* m_sequence;
};

/// Filters the picture's scan lines (Paeth on every row), deflates them at level 6 row by
/// row and hands the compressed data on, so that only one row of raw data is held.
bool writeImageData(const QImage& source, int width, int height, int channels,
                    ImageDataWriter& writer) {
    QImage img = source;
    if (img.format() != QImage::Format_ARGB32 && img.format() != QImage::Format_RGB32) {
        img = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    }
    const size_t stride = size_t(width) * size_t(channels);
    const size_t ch = size_t(channels);
    std::vector<unsigned char> prev(stride, 0);
    std::vector<unsigned char> cur(stride);
    std::vector<unsigned char> filtered(stride + 1);
    std::vector<unsigned char> compressed(kMaxChunkData);

    z_stream zs{};
    // memLevel 9 (zlib's largest hash table) makes level 6 about a tenth faster on photos.
    if (deflateInit2(&zs, 6, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    bool ok = true;
    auto pump = [&](int flush) {
        do {
            zs.next_out = compressed.data();
            zs.avail_out = static_cast<uInt>(compressed.size());
            const int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            writer.write(compressed.data(), compressed.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    };
    for (int y = 0; y < height && ok; ++y) {
        const bool inside = y < img.height();
        const auto* px = inside ? reinterpret_cast<const quint32*>(img.constScanLine(y)) : nullptr;
        const int known = inside ? std::min(width, img.width()) : 0;
        unsigned char* d = cur.data();
        if (channels == 4) {
            for (int x = 0; x < known; ++x, d += 4) {
                const quint32 p = px[x];
                d[0] = static_cast<unsigned char>(p >> 16);
                d[1] = static_cast<unsigned char>(p >> 8);
                d[2] = static_cast<unsigned char>(p);
                d[3] = static_cast<unsigned char>(p >> 24);
            }
        } else {
            for (int x = 0; x < known; ++x, d += 3) {
                const quint32 p = px[x];
                d[0] = static_cast<unsigned char>(p >> 16);
                d[1] = static_cast<unsigned char>(p >> 8);
                d[2] = static_cast<unsigned char>(p);
            }
        }
        std::memset(d, 0, stride - size_t(d - cur.data()));

        filtered[0] = 4; // Paeth
        unsigned char* f = filtered.data() + 1;
        for (size_t i = 0; i < ch && i < stride; ++i) {
            f[i] = static_cast<unsigned char>(cur[i] - prev[i]); // left and upper-left are 0
        }
        for (size_t i = ch; i < stride; ++i) {
            f[i] = static_cast<unsigned char>(cur[i] - paeth(cur[i - ch], prev[i], prev[i - ch]));
        }
        zs.next_in = filtered.data();
        zs.avail_in = static_cast<uInt>(filtered.size());
        pump(Z_NO_FLUSH);
        std::swap(prev, cur);
    }
    if (ok) {
        zs.next_in = nullptr;
        zs.avail_in = 0;
        pump(Z_FINISH);
    }
    deflateEnd(&zs);
    return ok;
}

QByteArray header(int width, int height, int colourType) {
    QByteArray ihdr;
    putU32(ihdr, static_cast<quint32>(width));
    putU32(ihdr, static_cast<quint32>(height));
    ihdr.append(static_cast<char>(8));          // bit depth
    ihdr.append(static_cast<char>(colourType)); // 2 = RGB, 6 = RGBA
    ihdr.append(static_cast<char>(0));          // deflate
    ihdr.append(static_cast<char>(0));          // adaptive filtering
    ihdr.append(static_cast<char>(0));          // no interlace
    return ihdr;
}

const char kSignature[8] = {static_cast<char>(0x89), 'P', 'N', 'G', '\r', '\n',
                            static_cast<char>(0x1a), '\n'};

} // namespace

QByteArray encodePng(const QImage& image, PngColor color) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return {};
    }
    try {
        const int channels = color == PngColor::Rgba ? 4 : 3;
        QByteArray out(kSignature, 8);
        putChunk(out, "IHDR", header(image.width(), image.height(), channels == 4 ? 6 : 2));
        ImageDataWriter writer(out, nullptr);
        if (!writeImageData(image, image.width(), image.height(), channels, writer)) {
            return {};
        }
        putChunk(out, "IEND", {});
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QByteArray encodeApng(const std::vector<ApngFrame>& frames, quint32 loops) {
    if (frames.empty() || frames.front().image.isNull()) {
        return {};
    }
    try {
        const int w = frames.front().image.width();
        const int h = frames.front().image.height();
        QByteArray out(kSignature, 8);
        putChunk(out, "IHDR", header(w, h, 6));
        QByteArray actl;
        putU32(actl, static_cast<quint32>(frames.size()));
        putU32(actl, loops);
        putChunk(out, "acTL", actl);
        quint32 sequence = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            QByteArray fctl;
            putU32(fctl, sequence++);
            putU32(fctl, static_cast<quint32>(w));
            putU32(fctl, static_cast<quint32>(h));
            putU32(fctl, 0); // x offset
            putU32(fctl, 0); // y offset
            putU16(fctl, frames[i].delayNumerator);
            putU16(fctl, frames[i].delayDenominator);
            fctl.append(static_cast<char>(0)); // dispose: none
            fctl.append(static_cast<char>(0)); // blend: source
            putChunk(out, "fcTL", fctl);
            // The first frame is the still image (IDAT); the others carry sequence numbers.
            ImageDataWriter writer(out, i == 0 ? nullptr : &sequence);
            if (!writeImageData(frames[i].image, w, h, 4, writer)) {
                return {};
            }
        }
        putChunk(out, "IEND", {});
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace tavrel
