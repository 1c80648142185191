#include "imaging/grid_guess/tiled_reading.h"

#include <cstdlib>

namespace tavrel {

std::optional<AxisGuess> tiledReading(const std::vector<int>& counts, const AxisGuess& cells) {
    const int n = static_cast<int>(counts.size());
    if (cells.count < 2 || cells.lined || cells.spacing <= 0 || n % cells.count != 0) {
        return std::nullopt;
    }
    const int tile = n / cells.count;
    if (tile < cells.size) {
        return std::nullopt;
    }
    for (int k = 1; k < cells.count; ++k) {
        const auto boundary = static_cast<std::size_t>(k * tile);
        if (counts[boundary - 1] != 0 && counts[boundary] != 0) {
            return std::nullopt; // content runs on across the tiles' boundary
        }
    }
    // Margins alike at both ends were laid out on purpose, unless every frame also sits within
    // a pixel of the same place in its tile.
    const int drift = (cells.size + cells.spacing - tile) * (cells.count - 1);
    if (!unevenMargins(cells, n) && std::abs(drift) > 1) {
        return std::nullopt;
    }
    AxisGuess tiles = cells;
    tiles.offset = 0;
    tiles.size = tile;
    tiles.spacing = 0;
    tiles.paddingLike = true;
    tiles.evenMargins = false;
    return tiles;
}

bool unevenMargins(const AxisGuess& cells, int n) {
    const int trail =
        n - (cells.offset + cells.count * cells.size + (cells.count - 1) * cells.spacing);
    return std::abs(cells.offset - trail) > 1;
}

} // namespace tavrel
