#include "imaging/palette_lookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrel {

namespace {

/// The channel along which the palette spreads most: the outward scan stops soonest there.
int widestAxis(const std::vector<Rgb>& palette) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (const Rgb& c : palette) {
        const int v[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    }
    int axis = 1;
    for (int k = 0; k < 3; ++k) {
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) {
            axis = k;
        }
    }
    return axis;
}

/// Squared distance from each colour to its nearest other colour (the largest int when there
/// is no other).
std::vector<int> squaredGaps(const std::vector<Rgb>& palette) {
    const size_t n = palette.size();
    std::vector<int> gap(n, std::numeric_limits<int>::max());
    for (size_t i = 0; i < n; ++i) {
        const int r = palette[i].r, g = palette[i].g, b = palette[i].b;
        int nearest = gap[i];
        for (size_t j = i + 1; j < n; ++j) {
            const int d = (palette[j].r - r) * (palette[j].r - r) +
                          (palette[j].g - g) * (palette[j].g - g) +
                          (palette[j].b - b) * (palette[j].b - b);
            nearest = std::min(nearest, d);
            gap[j] = std::min(gap[j], d);
        }
        gap[i] = nearest;
    }
    return gap;
}

} // namespace

PaletteLookup::PaletteLookup(const std::vector<Rgb>& palette, bool cached)
    : m_axis(widestAxis(palette)) {
    m_entries.reserve(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgb& c = palette[i];
        const int v[3] = {c.r, c.g, c.b};
        m_entries.push_back({v[m_axis], c.r, c.g, c.b, static_cast<int>(i)});
    }
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& x, const Entry& y) { return x.key < y.key; });
    m_slotOf.assign(palette.size(), 0);
    for (size_t s = 0; s < m_entries.size(); ++s) {
        m_slotOf[size_t(m_entries[s].index)] = static_cast<int>(s);
    }
    m_squaredGap = squaredGaps(palette);
    size_t s = 0;
    for (int v = 0; v < 257; ++v) {
        while (s < m_entries.size() && m_entries[s].key < v) {
            ++s;
        }
        m_firstAtLeast[size_t(v)] = static_cast<int>(s);
    }
    if (cached) {
        m_keys.assign(size_t(1) << kCacheBits, 0u);
        m_values.assign(size_t(1) << kCacheBits, 0);
    }
}

int PaletteLookup::nearest(int r, int g, int b, int hint) {
    const int start = hint >= 0 && size_t(hint) < m_slotOf.size() ? hint : 0;
    if (m_keys.empty()) {
        return search(r, g, b, start);
    }
    const std::uint32_t key = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    const size_t slot = (key * 2654435761u) >> (32 - kCacheBits);
    if (m_keys[slot] == (key | kValid)) {
        return m_values[slot];
    }
    const int found = search(r, g, b, start);
    m_keys[slot] = key | kValid;
    m_values[slot] = static_cast<std::uint8_t>(found);
    return found;
}

int PaletteLookup::search(int r, int g, int b, int hint) const {
    const int rgb[3] = {r, g, b};
    const int v = rgb[m_axis];
    const Entry& h = m_entries[size_t(m_slotOf[size_t(hint)])];
    int bestDistance = (h.r - r) * (h.r - r) + (h.g - g) * (h.g - g) + (h.b - b) * (h.b - b);
    // Nearer than half the gap to the hint's nearest other colour: nothing can be nearer.
    if (4 * bestDistance <= m_squaredGap[size_t(hint)]) {
        return hint;
    }
    // Outward from v on the sorted axis, first upward then downward; each side ends once that
    // axis alone is as far as the best found. Only a strictly nearer colour replaces the
    // hint.
    int best = h.index;
    const auto consider = [&](const Entry& c) {
        const int d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        best = d < bestDistance ? c.index : best;
        bestDistance = std::min(d, bestDistance);
    };
    const int n = static_cast<int>(m_entries.size());
    const int start = m_firstAtLeast[size_t(v)];
    for (int up = start; up < n; ++up) {
        const int da = m_entries[size_t(up)].key - v;
        if (da * da >= bestDistance) {
            break;
        }
        consider(m_entries[size_t(up)]);
    }
    for (int down = start - 1; down >= 0; --down) {
        const int da = v - m_entries[size_t(down)].key;
        if (da * da >= bestDistance) {
            break;
        }
        consider(m_entries[size_t(down)]);
    }
    return best;
}

} // namespace tavrel
