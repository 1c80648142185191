#include "imaging/palette_refinement.h"

#include "imaging/palette_lookup.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tavrel {

namespace {

/// One distinct colour of a frame, packed as 0xRRGGBB, and how many pixels have it.
struct ColourCount {
    std::uint32_t colour;
    std::uint32_t count;
};

/// The frame's distinct colours, in increasing order, and for each pixel the position of its
/// colour in them.
std::vector<ColourCount> distinctColours(const std::vector<std::uint8_t>& rgb,
                                         std::vector<std::uint32_t>& colourOfPixel) {
    const size_t pixels = rgb.size() / 3;
    // Colour in the high half, pixel in the low, sorted by colour one byte at a time (least
    // significant first, each pass stable): groups the pixels by colour in linear time.
    std::vector<std::uint64_t> keyed(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const std::uint64_t c = (std::uint32_t(rgb[i * 3]) << 16) |
                                (std::uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
        keyed[i] = (c << 32) | i;
    }
    std::vector<std::uint64_t> sorted(pixels);
    for (int shift = 32; shift < 56; shift += 8) {
        std::array<size_t, 257> start{};
        for (const std::uint64_t k : keyed) {
            ++start[((k >> shift) & 0xff) + 1];
        }
        for (size_t b = 1; b < start.size(); ++b) {
            start[b] += start[b - 1];
        }
        for (const std::uint64_t k : keyed) {
            sorted[start[(k >> shift) & 0xff]++] = k;
        }
        keyed.swap(sorted);
    }
    std::vector<ColourCount> out;
    colourOfPixel.resize(pixels);
    for (const std::uint64_t k : keyed) {
        const auto c = static_cast<std::uint32_t>(k >> 32);
        if (!out.empty() && out.back().colour == c) {
            ++out.back().count;
        } else {
            out.push_back({c, 1});
        }
        colourOfPixel[size_t(k & 0xffffffffu)] = static_cast<std::uint32_t>(out.size() - 1);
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

/// Every how many colours each pass looks at. All passes look at every colour when the budget
/// allows kPaletteRefinementPasses of them; otherwise sparse passes settle the colours first
/// and as many full passes follow as the budget leaves room for, at least one.
std::vector<size_t> passSteps(size_t colours, size_t pixels) {
    const size_t budget = kPaletteRefinementBudget * pixels;
    const auto most = size_t(kPaletteRefinementPasses);
    if (colours * most <= budget) {
        return std::vector<size_t>(most, 1);
    }
    std::vector<size_t> steps = {16, 8, 4};
    size_t used = colours / 16 + colours / 8 + colours / 4;
    while (used + colours <= budget && steps.size() < most) {
        steps.push_back(1);
        used += colours;
    }
    return steps;
}

} // namespace

std::vector<std::uint8_t> refinePalette(const std::vector<std::uint8_t>& rgb,
                                        std::vector<Rgb>& palette) {
    std::vector<std::uint32_t> colourOfPixel;
    const std::vector<ColourCount> colours = distinctColours(rgb, colourOfPixel);
    // Each colour's choice in the pass before: most keep it, and the lookup confirms that
    // cheaply.
    std::vector<int> chosen(colours.size(), -1);
    const std::vector<size_t> steps = passSteps(colours.size(), rgb.size() / 3);
    for (size_t pass = 0; pass < steps.size(); ++pass) {
        PaletteLookup lookup(palette);
        std::vector<Cluster> clusters(palette.size());
        int previous = -1;
        for (size_t i = 0; i < colours.size(); i += steps[pass]) {
            const std::uint32_t c = colours[i].colour;
            // A colour not looked at before starts from the choice of the one looked at just
            // before it in the sorted list, which differs mostly in blue.
            const int index =
                lookup.nearest(red(c), green(c), blue(c), chosen[i] >= 0 ? chosen[i] : previous);
            chosen[i] = index;
            previous = index;
            const Rgb& p = palette[size_t(index)];
            const int dr = red(c) - p.r, dg = green(c) - p.g, db = blue(c) - p.b;
            clusters[size_t(index)].add(c, colours[i].count, dr * dr + dg * dg + db * db);
        }
        // Sparse passes go on whatever happens; a full pass after which no colour moved
        // ends the refinement.
        if (!moveToMeans(clusters, palette) && steps[pass] == 1) {
            break;
        }
    }
    // Colours the last pass skipped take the choice of the colour before them.
    for (size_t i = 1; i < chosen.size(); ++i) {
        if (chosen[i] < 0) {
            chosen[i] = chosen[i - 1];
        }
    }
    std::vector<std::uint8_t> nearest(colourOfPixel.size());
    for (size_t p = 0; p < nearest.size(); ++p) {
        nearest[p] = static_cast<std::uint8_t>(std::max(chosen[colourOfPixel[p]], 0));
    }
    return nearest;
}

} // namespace tavrel
