#include "imaging/png_encoder.h"

#include "imaging/png_rows.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace tavrel {

namespace {

/// Image data is split into chunks of this size, far below the format's 2^31 - 1 limit.
constexpr size_t kMaxChunkData = size_t(1) << 20;
/// Filtered image data up to this size is deflated in one piece.
constexpr size_t kMaxWholeDeflate = size_t(64) << 20;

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
    putU32(out, libdeflate_crc32(0, out.constData() + start, size + 4));
}
void putChunk(QByteArray& out, const char type[4], const QByteArray& data) {
    putChunk(out, type, data.constData(), static_cast<size_t>(data.size()));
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

/// The picture's scan lines, Paeth-filtered one after another, in PNG samples. A picture smaller
/// than the PNG's size is padded with zero pixels.
class ScanLines {
public:
    ScanLines(const QImage& source, int width, int channels)
        : m_image(source), m_width(width), m_channels(channels),
          m_stride(size_t(width) * size_t(channels)), m_above(m_stride, 0), m_row(m_stride) {
        if (m_image.format() != QImage::Format_ARGB32 && m_image.format() != QImage::Format_RGB32) {
            m_image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                      : QImage::Format_RGB32);
        }
    }
    /// Bytes of one filtered line, its filter type byte included.
    size_t lineBytes() const { return m_stride + 1; }
    /// Writes line y, lineBytes() long; lines are asked for from the top, each once.
    void filter(int y, unsigned char* out) {
        const bool inside = y < m_image.height();
        const auto* px =
            inside ? reinterpret_cast<const quint32*>(m_image.constScanLine(y)) : nullptr;
        packPngRow(px, inside ? std::min(m_width, m_image.width()) : 0, m_width, m_channels,
                   m_row.data());
        paethFilterRow(m_row.data(), m_above.data(), m_stride, m_channels, out);
        std::swap(m_above, m_row);
    }

private:
    QImage m_image;
    int m_width;
    int m_channels;
    size_t m_stride;
    std::vector<unsigned char> m_above;
    std::vector<unsigned char> m_row;
};

/// A level-6 compressor for each thread, made on its first picture and kept: setting one up
/// costs more than deflating a small frame. Null when memory runs out.
libdeflate_compressor* levelSixCompressor() {
    // Every thread's compressor is also listed in one place that lives as long as the program, so
    // a leak checker that looks while a thread still holds one sees it owned.
    static auto* const listMutex = new std::mutex;
    static auto* const live = new std::vector<libdeflate_compressor*>;
    struct Owner {
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
        Owner() {
            const std::lock_guard<std::mutex> lock(*listMutex);
            live->push_back(compressor);
        }
        ~Owner() {
            {
                const std::lock_guard<std::mutex> lock(*listMutex);
                live->erase(std::remove(live->begin(), live->end(), compressor), live->end());
            }
            libdeflate_free_compressor(compressor);
        }
    };
    thread_local Owner owner;
    return owner.compressor;
}

/// Deflates the whole filtered picture in one piece.
bool deflateWhole(ScanLines& lines, int height, ImageDataWriter& writer) {
    libdeflate_compressor* compressor = levelSixCompressor();
    if (compressor == nullptr) {
        return false;
    }
    const size_t lineBytes = lines.lineBytes();
    const size_t total = lineBytes * size_t(height);
    std::unique_ptr<unsigned char[]> filtered(new unsigned char[total]);
    for (int y = 0; y < height; ++y) {
        lines.filter(y, filtered.get() + size_t(y) * lineBytes);
    }
    const size_t bound = libdeflate_zlib_compress_bound(compressor, total);
    std::unique_ptr<unsigned char[]> compressed(new unsigned char[bound]);
    const size_t size =
        libdeflate_zlib_compress(compressor, filtered.get(), total, compressed.get(), bound);
    filtered.reset();
    if (size == 0) {
        return false;
    }
    writer.write(compressed.get(), size);
    return true;
}

/// Deflates the filtered picture row by row, holding one row of raw data.
bool deflateStreaming(ScanLines& lines, int height, ImageDataWriter& writer) {
    std::vector<unsigned char> filtered(lines.lineBytes());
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
        lines.filter(y, filtered.data());
        zs.next_in = filtered.data();
        zs.avail_in = static_cast<uInt>(filtered.size());
        pump(Z_NO_FLUSH);
    }
    if (ok) {
        zs.next_in = nullptr;
        zs.avail_in = 0;
        pump(Z_FINISH);
    }
    deflateEnd(&zs);
    return ok;
}

/// Filters the picture's scan lines (Paeth on every row), deflates them at level 6 and hands
/// the compressed data on. Pictures up to kMaxWholeDeflate of filtered data are deflated in
/// one piece, which is several times faster; larger ones as a stream, so that a huge sheet is
/// not held twice more.
bool writeImageData(const QImage& source, int width, int height, int channels,
                    ImageDataWriter& writer) {
    ScanLines lines(source, width, channels);
    if (lines.lineBytes() * size_t(height) <= kMaxWholeDeflate) {
        return deflateWhole(lines, height, writer);
    }
    return deflateStreaming(lines, height, writer);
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
