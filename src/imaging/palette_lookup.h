#pragma once

#include "imaging/neuquant.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel {

/// Exact nearest palette colour by squared RGB distance. The palette is sorted along the
/// channel on which it spreads most, so a search walks outward from the colour's value on that
/// channel and stops once that channel alone is farther than the best found. A small cache
/// keeps recent answers when asked: dithered pixels repeat colours often.
class PaletteLookup {
public:
    /// palette: at least one colour.
    explicit PaletteLookup(const std::vector<Rgb>& palette, bool cached = false);

    /// hint: a palette index (0 when out of range) that is likely close, such as a neighbour's
    /// choice; it only speeds the search up. Of equally near colours the hint wins.
    int nearest(int r, int g, int b, int hint = 0);

private:
    static constexpr int kCacheBits = 14;
    static constexpr std::uint32_t kValid = 1u << 24;

    struct Entry {
        int key;
        int r, g, b;
        int index;
    };

    int search(int r, int g, int b, int hint) const;

    int m_axis = 1;
    std::vector<Entry> m_entries;
    std::vector<int> m_slotOf;
    // Index of the first entry whose key is at least v, for v from 0 to 256.
    std::array<int, 257> m_firstAtLeast{};
    std::vector<int> m_squaredGap;
    // Colour with kValid set (0 marks an empty slot) and the palette index found for it.
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint8_t> m_values;
};

} // namespace tavrel
