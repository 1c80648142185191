#include "imaging/png_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tavrel {

void packPngRow(const quint32* pixels, int known, int width, int channels, unsigned char* out) {
    unsigned char* d = out;
    if (channels == 4) {
        for (int x = 0; x < known; ++x, d += 4) {
            const quint32 p = pixels[x];
            d[0] = static_cast<unsigned char>(p >> 16);
            d[1] = static_cast<unsigned char>(p >> 8);
            d[2] = static_cast<unsigned char>(p);
            d[3] = static_cast<unsigned char>(p >> 24);
        }
    } else {
        for (int x = 0; x < known; ++x, d += 3) {
            const quint32 p = pixels[x];
            d[0] = static_cast<unsigned char>(p >> 16);
            d[1] = static_cast<unsigned char>(p >> 8);
            d[2] = static_cast<unsigned char>(p);
        }
    }
    std::memset(d, 0, size_t(width - known) * size_t(channels));
}

// Every prediction reads only unfiltered samples, so the bytes of a row do not depend on each
// other: written without branches, the loop runs over 16 bytes at a time.
void paethFilterRow(const unsigned char* __restrict row, const unsigned char* __restrict above,
                    size_t stride, int channels, unsigned char* __restrict out) {
    const size_t ch = std::min(size_t(channels), stride);
    out[0] = 4; // Paeth
    unsigned char* f = out + 1;
    for (size_t i = 0; i < ch; ++i) {
        f[i] = static_cast<unsigned char>(row[i] - above[i]); // left and upper-left are 0
    }
    for (size_t i = ch; i < stride; ++i) {
        const int16_t a = row[i - ch];
        const int16_t b = above[i];
        const int16_t c = above[i - ch];
        // With p = a + b - c, the distances of p to a, b and c.
        const auto pa = static_cast<int16_t>(std::abs(b - c));
        const auto pb = static_cast<int16_t>(std::abs(a - c));
        const auto pc = static_cast<int16_t>(std::abs(a + b - 2 * c));
        const int16_t predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        f[i] = static_cast<unsigned char>(row[i] - predicted);
    }
}

} // namespace tavrel
