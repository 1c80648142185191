#pragma once

#include "imaging/neuquant.h"
#include "imaging/palette_scan.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// Exact nearest palette colour by squared RGB distance; of equally near colours the one with
/// the lowest index. The palette is held as a k-d tree (each level split at the median of the
/// channel on which its colours spread most), searched near side first; a side is skipped
/// when its splitting plane alone is farther than the best colour found. A hint starts the
/// search with a good best colour, so most sides are skipped; a hint nearer than half the way
/// to its own nearest other colour is the answer without a search. A small cache keeps recent
/// answers when asked: dithered pixels repeat colours often. Where the processor can, a colour
/// the hint does not settle is found by a vector scan of the whole palette instead of the tree.
class PaletteLookup {
public:
    enum class Search { Fastest, TreeOnly };

    /// palette: 1 to 256 colours. Search::TreeOnly never uses the vector scan (to compare both).
    explicit PaletteLookup(const std::vector<Rgb>& palette, bool cached = false,
                           Search method = Search::Fastest);

    /// hint: a palette index that is likely the answer, such as the colour chosen for the same
    /// pixel before or for a neighbour; -1 or out of range for none. It only speeds things up.
    int nearest(int r, int g, int b, int hint = -1);

private:
    static constexpr int kCacheBits = 14;
    /// Ranges of at most this many colours are not split but looked at one by one.
    static constexpr int kLeafSize = 8;
    static constexpr std::uint32_t kValid = 1u << 24;

    /// One colour of the tree: the colours of the nodes before it in its range lie at or below
    /// it on its axis, those after it at or above.
    struct Node {
        std::int16_t channel[3];
        std::int16_t axis;
        int index;
    };

    void build(int begin, int end);
    /// excluded: a palette index never to answer when kExcluding.
    template <bool kExcluding> int search(int r, int g, int b, int hint, int excluded) const;

    std::vector<Rgb> m_palette;
    std::optional<PaletteScan> m_scan;
    std::vector<Node> m_nodes;
    // Squared distance from each colour to its nearest other colour.
    std::vector<int> m_squaredGap;
    // Colour with kValid set (0 marks an empty slot) and the palette index found for it.
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint8_t> m_values;
};

} // namespace tavrel
