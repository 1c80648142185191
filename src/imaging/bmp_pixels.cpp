#include "imaging/bmp_pixels.h"

#include <cstdint>
#include <cstdlib>

namespace tavrel {

bool bmpEndsEarly(const QByteArray& bytes) {
    const auto le = [&](qsizetype at, int size) {
        std::uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) {
            v = v << 8 | quint8(bytes[at + i]);
        }
        return v;
    };
    // File header (14 bytes), then an info header of at least 40 bytes.
    if (bytes.size() < 54 || !bytes.startsWith("BM") || le(14, 4) < 40) {
        return false;
    }
    const qint64 pixelsAt = le(10, 4);
    const qint64 width = std::int32_t(le(18, 4));
    const qint64 height = std::llabs(std::int32_t(le(22, 4)));
    const qint64 bitsPerPixel = le(28, 2);
    const std::uint32_t compression = le(30, 4);
    if ((compression != 0 && compression != 3) || width <= 0 || bitsPerPixel == 0) {
        return false; // run-length data has no fixed size; the reader refuses the rest itself
    }
    // Width below 2^31 and at most 65535 bits a pixel keep a row's size within 64 bits; the
    // rows' total is compared by division, since it may not be.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const qint64 available = bytes.size() - pixelsAt;
    if (available < 0) {
        return true;
    }
    return height > 0 && rowBytes > available / height;
}

} // namespace tavrel
