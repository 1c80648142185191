#include "imaging/palette_lookup.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

using namespace tavrel;

namespace {

int squaredDistance(const Rgb& c, int r, int g, int b) {
    return (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
}

/// The lowest index of the nearest colours.
int bruteForceNearest(const std::vector<Rgb>& palette, int r, int g, int b) {
    int best = 0;
    for (size_t i = 1; i < palette.size(); ++i) {
        if (squaredDistance(palette[i], r, g, b) <
            squaredDistance(palette[size_t(best)], r, g, b)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::uint8_t channel(QRandomGenerator& rng, int lo, int hi) {
    return static_cast<std::uint8_t>(rng.bounded(lo, hi + 1));
}

/// 256 colours spread over the whole cube, or crowded into a small box (as a photograph's
/// palette is), or with many repeats; and palettes of one and two colours.
std::vector<std::vector<Rgb>> palettes() {
    QRandomGenerator rng(11);
    std::vector<std::vector<Rgb>> out;
    std::vector<Rgb> spread, crowded, repeats;
    for (int i = 0; i < 256; ++i) {
        spread.push_back({channel(rng, 0, 255), channel(rng, 0, 255), channel(rng, 0, 255)});
        crowded.push_back({channel(rng, 90, 130), channel(rng, 60, 80), channel(rng, 100, 190)});
        repeats.push_back({channel(rng, 0, 3), channel(rng, 250, 255), channel(rng, 0, 1)});
    }
    out.push_back(spread);
    out.push_back(crowded);
    out.push_back(repeats);
    out.push_back({{10, 20, 30}});
    // Sizes that leave a partial block of eight, with the nearest colour in it.
    out.push_back({{0, 0, 0},
                   {50, 50, 50},
                   {100, 100, 100},
                   {150, 150, 150},
                   {200, 200, 200},
                   {250, 250, 250},
                   {25, 25, 25},
                   {75, 75, 75},
                   {125, 125, 125}});
    out.push_back(std::vector<Rgb>(spread.begin(), spread.begin() + 23));
    out.push_back({{0, 0, 0}, {255, 255, 255}});
    return out;
}

} // namespace

TEST(PaletteLookup, FindsTheFirstNearestColourWhateverTheHintCacheOrSearch) {
    QRandomGenerator rng(5);
    for (const std::vector<Rgb>& palette : palettes()) {
        for (const auto& [cached, method] : {std::pair{false, PaletteLookup::Search::Fastest},
                                             std::pair{true, PaletteLookup::Search::Fastest},
                                             std::pair{false, PaletteLookup::Search::TreeOnly},
                                             std::pair{true, PaletteLookup::Search::TreeOnly}}) {
            PaletteLookup lookup(palette, cached, method);
            for (int q = 0; q < 4000; ++q) {
                // Colours near the palette's own and anywhere.
                const int nearIndex = rng.bounded(int(palette.size()));
                const Rgb& near = palette[size_t(nearIndex)];
                const bool close = q % 2 == 0;
                const int r =
                    close ? std::clamp(near.r + rng.bounded(-9, 10), 0, 255) : rng.bounded(256);
                const int g =
                    close ? std::clamp(near.g + rng.bounded(-9, 10), 0, 255) : rng.bounded(256);
                const int b =
                    close ? std::clamp(near.b + rng.bounded(-9, 10), 0, 255) : rng.bounded(256);
                // Hints: none, the colour it is near (as in error diffusion), any index, and
                // out of range.
                const int hint = q % 3 == 0    ? -1
                                 : q % 3 == 1  ? nearIndex
                                 : q % 11 == 0 ? 300
                                               : rng.bounded(256);
                const int found = lookup.nearest(r, g, b, hint);
                ASSERT_EQ(found, bruteForceNearest(palette, r, g, b))
                    << "colour " << r << "," << g << "," << b << " hint " << hint << " palette of "
                    << palette.size()
                    << (method == PaletteLookup::Search::TreeOnly ? " (tree)" : "");
                if (cached) { // a repeated question answers the same from the cache
                    ASSERT_EQ(lookup.nearest(r, g, b), found);
                }
            }
        }
    }
}
