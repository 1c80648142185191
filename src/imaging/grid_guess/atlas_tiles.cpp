#include "imaging/grid_guess/atlas_tiles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

namespace {

/// Tile sides looked for: multiples of these...
constexpr int kRoundSides[] = {8, 10};
/// ...from this many pixels...
constexpr int kSmallestTile = 8;
/// ...to this many.
constexpr int kLargestTile = 256;
/// The content crosses the lines between tiles at most this share as often as it crosses a line
/// on average...
constexpr double kCutBorders = 0.25;
/// ...and the lines through the tiles' middles at least this share as often.
constexpr double kFullMiddles = 0.75;
/// Tiles holding content needed to take the sheet for an atlas.
constexpr int kFewestSprites = 3;

/// Content crossing each line along an axis: for i in 1..n-1, the places where pixels i - 1 and
/// i both hold content (columns when alongX).
std::vector<long> crossings(const ContentMask& mask, bool alongX) {
    const int n = alongX ? mask.width : mask.height;
    std::vector<long> across(static_cast<std::size_t>(n), 0);
    const auto w = static_cast<std::size_t>(mask.width);
    for (int y = 0; y < mask.height; ++y) {
        const std::uint8_t* line = mask.bits.data() + static_cast<std::size_t>(y) * w;
        if (alongX) {
            for (int x = 1; x < mask.width; ++x) {
                across[static_cast<std::size_t>(x)] += line[x - 1] & line[x];
            }
        } else if (y > 0) {
            const std::uint8_t* above = line - w;
            long crossed = 0;
            for (int x = 0; x < mask.width; ++x) {
                crossed += above[x] & line[x];
            }
            across[static_cast<std::size_t>(y)] = crossed;
        }
    }
    return across;
}

bool roundSide(int side) {
    for (const int round : kRoundSides) {
        if (side % round == 0) {
            return true;
        }
    }
    return false;
}

/// The smallest round tile along an axis whose borders the content keeps off while it runs
/// across their middles; 0 for none.
int tileAlong(const std::vector<long>& across) {
    const int n = static_cast<int>(across.size());
    long total = 0;
    for (const long c : across) {
        total += c;
    }
    if (n < 2 || total == 0) {
        return 0;
    }
    const double mean = static_cast<double>(total) / (n - 1);
    for (int tile = kSmallestTile; tile <= kLargestTile && 2 * tile <= n; ++tile) {
        if (n % tile != 0 || !roundSide(tile)) {
            continue;
        }
        double borders = 0.0;
        double middles = 0.0;
        const int tiles = n / tile;
        for (int k = 0; k < tiles; ++k) {
            if (k > 0) {
                borders += static_cast<double>(across[static_cast<std::size_t>(k * tile)]);
            }
            middles += static_cast<double>(across[static_cast<std::size_t>(k * tile + tile / 2)]);
        }
        if (borders / (tiles - 1) <= kCutBorders * mean && middles / tiles >= kFullMiddles * mean) {
            return tile;
        }
    }
    return 0;
}

} // namespace

std::optional<GridParams> atlasTiles(const ContentMask& mask) {
    const int across = tileAlong(crossings(mask, true));
    const int down = tileAlong(crossings(mask, false));
    // Along an axis that shows no tiles, the sheet is a single row (or column) of them, no
    // longer than a tile can be.
    if ((across == 0 && down == 0) || (across == 0 && mask.width > kLargestTile) ||
        (down == 0 && mask.height > kLargestTile)) {
        return std::nullopt;
    }
    GridParams grid;
    grid.frameWidth = across != 0 ? across : mask.width;
    grid.frameHeight = down != 0 ? down : mask.height;
    grid.sheetOffsetX = 0;
    grid.sheetOffsetY = 0;
    grid.horizontalSpacing = 0;
    grid.verticalSpacing = 0;
    grid.columns = mask.width / static_cast<int>(grid.frameWidth);
    grid.rows = mask.height / static_cast<int>(grid.frameHeight);
    // Tiles holding content.
    std::vector<char> held(static_cast<std::size_t>(grid.columns * grid.rows), 0);
    const int tw = static_cast<int>(grid.frameWidth);
    const int th = static_cast<int>(grid.frameHeight);
    for (int y = 0; y < mask.height; ++y) {
        const std::uint8_t* line =
            mask.bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width);
        for (int x = 0; x < mask.width; ++x) {
            held[static_cast<std::size_t>((y / th) * grid.columns + x / tw)] |= char(line[x]);
        }
    }
    int sprites = 0;
    for (const char h : held) {
        sprites += h != 0 ? 1 : 0;
    }
    if (sprites < kFewestSprites) {
        return std::nullopt;
    }
    return grid;
}

} // namespace tavrel
