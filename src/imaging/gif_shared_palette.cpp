#include "imaging/gif_shared_palette.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_set>

namespace tavrel {

std::vector<Rgb> sharedGifPalette(const std::vector<IndexedFrame>& frames) {
    // Each frame's colours, as keys.
    std::vector<std::vector<std::uint32_t>> colours(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        const IndexedFrame& frame = frames[f];
        std::array<bool, 256> used{};
        for (const std::uint8_t i : frame.indices) {
            used[i] = true;
        }
        for (size_t i = 0; i < frame.palette.size(); ++i) {
            if (used[i] && static_cast<int>(i) != frame.clearIndex) {
                const Rgb c = frame.palette[i];
                colours[f].push_back((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
            }
        }
    }
    // The frames with the fewest colours place theirs first, so that many frames use only the
    // low indices and their LZW codes can start narrower than the table.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&colours](size_t a, size_t b) {
        return colours[a].size() < colours[b].size();
    });
    const auto toRgb = [](std::uint32_t key) {
        return Rgb{static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                   static_cast<std::uint8_t>(key)};
    };
    std::vector<Rgb> shared;
    std::unordered_set<std::uint32_t> seen;
    for (const size_t f : order) {
        for (const std::uint32_t key : colours[f]) {
            if (seen.insert(key).second) {
                if (shared.size() == 256) {
                    // Too many for one table: the first frame's colours, which later frames
                    // showing the same picture use again.
                    shared.clear();
                    for (const std::uint32_t first : colours.front()) {
                        shared.push_back(toRgb(first));
                    }
                    return shared.empty() ? std::vector<Rgb>{Rgb{}} : shared;
                }
                shared.push_back(toRgb(key));
            }
        }
    }
    if (shared.empty()) {
        shared.push_back(Rgb{}); // frames of see-through pixels only
    }
    return shared;
}

} // namespace tavrel
