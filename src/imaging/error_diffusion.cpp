/*
 * Keeps the carried error of two rows, current and next, each with one pixel of margin on either
 * side, so the first and last pixels can push error sideways without bounds checks. Each pixel
 * adds its carried error and clamps to 0..255, then PaletteLookup finds the nearest colour
 * starting from the pixel's guess, and the remainder is spread right and down. After each row the
 * buffers swap and the new next row is zeroed.
 */
#include "imaging/error_diffusion.h"

#include "imaging/palette_lookup.h"

#include <algorithm>

namespace tavrel {

std::vector<std::uint8_t> diffuseErrors(const std::vector<std::uint8_t>& rgb, int width, int height,
                                        const std::vector<Rgb>& palette,
                                        const std::vector<std::uint8_t>& guesses) {
    std::vector<std::uint8_t> indices(rgb.size() / 3, 0);
    PaletteLookup lookup(palette, true);
    // Errors of this row and the next, one pixel of margin on each side.
    const size_t rowLength = (static_cast<size_t>(width) + 2) * 3;
    std::vector<int> current(rowLength, 0);
    std::vector<int> next(rowLength, 0);
    const std::uint8_t* in = rgb.data();
    std::uint8_t* out = indices.data();
    for (int y = 0; y < height; ++y) {
        // After the swap, next holds the row just finished, so it must be zeroed before it gathers
        // errors again.
        std::fill(next.begin(), next.end(), 0);
        int* here = current.data() + 3;
        int* below = next.data() + 3;
        for (int x = 0; x < width; ++x, in += 3, here += 3, below += 3) {
            const int wanted[3] = {std::clamp(in[0] + here[0], 0, 255),
                                   std::clamp(in[1] + here[1], 0, 255),
                                   std::clamp(in[2] + here[2], 0, 255)};
            const int index = lookup.nearest(wanted[0], wanted[1], wanted[2],
                                             guesses[size_t(out - indices.data())]);
            *out++ = static_cast<std::uint8_t>(index);
            const Rgb& got = palette[size_t(index)];
            const int err[3] = {wanted[0] - got.r, wanted[1] - got.g, wanted[2] - got.b};
            for (int c = 0; c < 3; ++c) {
                if (err[c] != 0) {
                    // Worked shares of an error of 20: 8, 3, 6 and 1, which is 18 in all, so 2
                    // stay unspread. An error of 2 spreads 0 everywhere. Shares that fall in the
                    // right margin after the last pixel are dropped.
                    here[3 + c] += err[c] * 7 / 16;
                    below[c - 3] += err[c] * 3 / 16;
                    below[c] += err[c] * 5 / 16;
                    below[3 + c] += err[c] / 16;
                }
            }
        }
        std::swap(current, next);
    }
    return indices;
}

} // namespace tavrel
