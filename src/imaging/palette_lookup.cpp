#include "imaging/palette_lookup.h"

#include <algorithm>
#include <limits>

namespace tavrel {

PaletteLookup::PaletteLookup(const std::vector<Rgb>& palette, bool cached, Search method)
    : m_palette(palette) {
    if (method == Search::Fastest && PaletteScan::available()) {
        m_scan.emplace(palette);
    } else {
        m_nodes.reserve(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            m_nodes.push_back({{palette[i].r, palette[i].g, palette[i].b}, 0, static_cast<int>(i)});
        }
        build(0, static_cast<int>(m_nodes.size()));
    }
    // Each colour's distance to its nearest other colour, found with the colour itself left out.
    m_squaredGap.assign(palette.size(), std::numeric_limits<int>::max());
    for (size_t i = 0; i < palette.size() && palette.size() > 1; ++i) {
        const Rgb& c = palette[i];
        const int other = m_scan ? m_scan->nearest(c.r, c.g, c.b, static_cast<int>(i))
                                 : search<true>(c.r, c.g, c.b, -1, static_cast<int>(i));
        const Rgb& o = palette[size_t(other)];
        m_squaredGap[i] =
            (o.r - c.r) * (o.r - c.r) + (o.g - c.g) * (o.g - c.g) + (o.b - c.b) * (o.b - c.b);
    }
    if (cached) {
        m_keys.assign(size_t(1) << kCacheBits, 0u);
        m_values.assign(size_t(1) << kCacheBits, 0);
    }
}

void PaletteLookup::build(int begin, int end) {
    if (end - begin <= kLeafSize) {
        return;
    }
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int i = begin; i < end; ++i) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min<int>(lo[k], m_nodes[size_t(i)].channel[k]);
            hi[k] = std::max<int>(hi[k], m_nodes[size_t(i)].channel[k]);
        }
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) {
            axis = k;
        }
    }
    const int middle = begin + (end - begin) / 2;
    std::nth_element(m_nodes.begin() + begin, m_nodes.begin() + middle, m_nodes.begin() + end,
                     [axis](const Node& x, const Node& y) {
                         return x.channel[axis] < y.channel[axis] ||
                                (x.channel[axis] == y.channel[axis] && x.index < y.index);
                     });
    m_nodes[size_t(middle)].axis = static_cast<std::int16_t>(axis);
    build(begin, middle);
    build(middle + 1, end);
}

int PaletteLookup::nearest(int r, int g, int b, int hint) {
    const int start = hint >= 0 && size_t(hint) < m_palette.size() ? hint : -1;
    if (m_keys.empty()) {
        return search<false>(r, g, b, start, -1);
    }
    const std::uint32_t key = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    const size_t slot = (key * 2654435761u) >> (32 - kCacheBits);
    if (m_keys[slot] == (key | kValid)) {
        return m_values[slot];
    }
    const int found = search<false>(r, g, b, start, -1);
    m_keys[slot] = key | kValid;
    m_values[slot] = static_cast<std::uint8_t>(found);
    return found;
}

template <bool kExcluding>
int PaletteLookup::search(int r, int g, int b, int hint, int excluded) const {
    const int q[3] = {r, g, b};
    // A colour's squared distance and index in one number: the smaller number is the nearer
    // colour and, of equally near ones, the lower index. The excluded colour counts as farthest.
    const auto key = [&](const Node& n) {
        const int dr = n.channel[0] - r, dg = n.channel[1] - g, db = n.channel[2] - b;
        const auto k = std::uint32_t(dr * dr + dg * dg + db * db) << 8 | std::uint32_t(n.index);
        if constexpr (kExcluding) {
            return k | (n.index == excluded ? ~0u : 0u);
        }
        return k;
    };
    std::uint32_t best = ~0u;
    if (hint < 0 && !kExcluding && m_scan) {
        return m_scan->nearest(r, g, b);
    }
    if (hint >= 0) {
        const Rgb& h = m_palette[size_t(hint)];
        const int d = (h.r - r) * (h.r - r) + (h.g - g) * (h.g - g) + (h.b - b) * (h.b - b);
        // Every other colour is then strictly farther: the hint is the only nearest one.
        if (4 * d < m_squaredGap[size_t(hint)]) {
            return hint;
        }
        if (!kExcluding && m_scan) {
            return m_scan->nearest(r, g, b);
        }
        best = std::uint32_t(d) << 8 | std::uint32_t(hint);
    }
    // Ranges of nodes still to look at, with the squared distance of their splitting plane.
    struct Range {
        int begin, end;
        std::uint32_t planeDistance;
    };
    Range stack[32];
    int depth = 0;
    stack[depth++] = {0, static_cast<int>(m_nodes.size()), 0};
    while (depth > 0) {
        Range range = stack[--depth];
        // A side whose plane is farther than the best cannot hold a nearer colour; one at the
        // same distance can hold an equally near one with a lower index.
        if (range.planeDistance > (best >> 8)) {
            continue;
        }
        while (range.end - range.begin > kLeafSize) {
            const int middle = range.begin + (range.end - range.begin) / 2;
            const Node& n = m_nodes[size_t(middle)];
            best = std::min(best, key(n));
            const int diff = q[n.axis] - n.channel[n.axis];
            Range nearSide{range.begin, middle, 0};
            Range farSide{middle + 1, range.end, std::uint32_t(diff * diff)};
            if (diff >= 0) {
                std::swap(nearSide.begin, farSide.begin);
                std::swap(nearSide.end, farSide.end);
            }
            if (farSide.begin < farSide.end && farSide.planeDistance <= (best >> 8)) {
                stack[depth++] = farSide;
            }
            range = nearSide;
        }
        // A leaf: its few colours, one after the other.
        for (int i = range.begin; i < range.end; ++i) {
            best = std::min(best, key(m_nodes[size_t(i)]));
        }
    }
    return int(best & 0xFFu);
}

} // namespace tavrel
