#include "imaging/palette_scan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace tavrel;

namespace {

/// The lowest index of the nearest colours, leaving one index out.
int bruteForceNearest(const std::vector<Rgb>& palette, int r, int g, int b, int excluded) {
    int best = -1, bestDistance = 0;
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgb& c = palette[i];
        const int d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        if (int(i) != excluded && (best < 0 || d < bestDistance)) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

// Both step widths the processor offers (the program takes the widest): every palette size
// from 1 to 256, so each leaves a different partial block, with repeated colours for ties and
// the last colour (whose copies pad the blocks) left out as well.
TEST(PaletteScan, FindsTheFirstNearestColourAtEveryWidthAndPaletteSize) {
    if (!PaletteScan::available()) {
        GTEST_SKIP() << "this processor has no vector scan";
    }
    QRandomGenerator rng(23);
    for (const auto width : {PaletteScan::Width::Widest, PaletteScan::Width::Eight}) {
        for (int size = 1; size <= 256; ++size) {
            std::vector<Rgb> palette;
            for (int i = 0; i < size; ++i) {
                const auto v = [&] { return static_cast<std::uint8_t>(rng.bounded(0, 256)); };
                palette.push_back(i % 5 == 4 ? palette[size_t(i / 2)] : Rgb{v(), v(), v()});
            }
            const PaletteScan scan(palette, width);
            for (int q = 0; q < 40; ++q) {
                const int r = rng.bounded(256), g = rng.bounded(256), b = rng.bounded(256);
                const int excluded = size == 1 ? -1 : q % 3 == 0 ? size - 1 : q % 3 - 2;
                ASSERT_EQ(scan.nearest(r, g, b, excluded),
                          bruteForceNearest(palette, r, g, b, excluded))
                    << "palette of " << size << ", colour " << r << "," << g << "," << b
                    << ", without " << excluded
                    << (width == PaletteScan::Width::Eight ? ", eight at a time" : "");
            }
        }
    }
}
