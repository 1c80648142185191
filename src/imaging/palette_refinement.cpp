#include "imaging/palette_refinement.h"

#include "imaging/palette_lookup.h"

#include <algorithm>
#include <numeric>

namespace tavrel {

namespace {

/// One distinct colour of a frame, packed as 0xRRGGBB, and how many pixels have it.
struct ColourCount {
    std::uint32_t colour;
    std::uint32_t count;
};

std::vector<ColourCount> distinctColours(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint32_t> packed(rgb.size() / 3);
    for (size_t i = 0; i < packed.size(); ++i) {
        packed[i] = (std::uint32_t(rgb[i * 3]) << 16) | (std::uint32_t(rgb[i * 3 + 1]) << 8) |
                    rgb[i * 3 + 2];
    }
    std::sort(packed.begin(), packed.end());
    std::vector<ColourCount> out;
    for (const std::uint32_t c : packed) {
        if (!out.empty() && out.back().colour == c) {
            ++out.back().count;
        } else {
            out.push_back({c, 1});
        }
    }
    return out;
}

inline int red(std::uint32_t c) {
    return int(c >> 16);
}
inline int green(std::uint32_t c) {
    return int((c >> 8) & 0xff);
}
inline int blue(std::uint32_t c) {
    return int(c & 0xff);
}

/// The pixels nearest to one palette colour in a pass.
struct Cluster {
    std::uint64_t sum[3] = {0, 0, 0};
    std::uint64_t count = 0;
    std::uint64_t error = 0;
    int farthest = -1;
    std::uint32_t farthestColour = 0;

    void add(std::uint32_t colour, std::uint32_t pixels, int distance) {
        sum[0] += std::uint64_t(red(colour)) * pixels;
        sum[1] += std::uint64_t(green(colour)) * pixels;
        sum[2] += std::uint64_t(blue(colour)) * pixels;
        count += pixels;
        error += std::uint64_t(distance) * pixels;
        if (distance > farthest) {
            farthest = distance;
            farthestColour = colour;
        }
    }

    /// Rounded mean; count must not be 0.
    Rgb mean() const {
        const auto channel = [this](int k) {
            return static_cast<std::uint8_t>((sum[k] + count / 2) / count);
        };
        return {channel(0), channel(1), channel(2)};
    }
};

/// Each palette colour moved to the mean of its cluster; a colour no pixel chose goes to the
/// farthest pixel of the cluster with the largest error left. Returns whether any colour moved.
bool moveToMeans(const std::vector<Cluster>& clusters, std::vector<Rgb>& palette) {
    std::vector<size_t> worst(palette.size());
    std::iota(worst.begin(), worst.end(), size_t(0));
    std::stable_sort(worst.begin(), worst.end(),
                     [&](size_t a, size_t b) { return clusters[a].error > clusters[b].error; });
    size_t nextWorst = 0;
    bool moved = false;
    for (size_t i = 0; i < palette.size(); ++i) {
        const Cluster& c = clusters[i];
        Rgb next = palette[i];
        if (c.count > 0) {
            next = c.mean();
        } else if (nextWorst < worst.size() && clusters[worst[nextWorst]].farthest > 0) {
            const std::uint32_t f = clusters[worst[nextWorst++]].farthestColour;
            next = {static_cast<std::uint8_t>(red(f)), static_cast<std::uint8_t>(green(f)),
                    static_cast<std::uint8_t>(blue(f))};
        }
        moved = moved || !(next == palette[i]);
        palette[i] = next;
    }
    return moved;
}

} // namespace

void refinePalette(const std::vector<std::uint8_t>& rgb, std::vector<Rgb>& palette) {
    const std::vector<ColourCount> colours = distinctColours(rgb);
    // Each colour's choice in the pass before: most keep it, and the lookup confirms that
    // cheaply.
    std::vector<int> chosen(colours.size(), -1);
    const size_t pixels = rgb.size() / 3;
    const int passes = static_cast<int>(std::clamp<size_t>(
        kPaletteRefinementBudget * pixels / std::max<size_t>(colours.size(), 1),
        size_t(kPaletteRefinementMinPasses), size_t(kPaletteRefinementPasses)));
    for (int pass = 0; pass < passes; ++pass) {
        PaletteLookup lookup(palette);
        std::vector<Cluster> clusters(palette.size());
        for (size_t i = 0; i < colours.size(); ++i) {
            const std::uint32_t c = colours[i].colour;
            // In the first pass the colour before in the sorted list, which differs mostly in
            // blue, is the best guess.
            const int hint = chosen[i] >= 0 || i == 0 ? chosen[i] : chosen[i - 1];
            const int index = lookup.nearest(red(c), green(c), blue(c), hint);
            chosen[i] = index;
            const Rgb& p = palette[size_t(index)];
            const int dr = red(c) - p.r, dg = green(c) - p.g, db = blue(c) - p.b;
            clusters[size_t(index)].add(c, colours[i].count, dr * dr + dg * dg + db * db);
        }
        if (!moveToMeans(clusters, palette)) {
            break;
        }
    }
}

} // namespace tavrel
