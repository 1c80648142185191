#include "imaging/grid_guess/joined_tiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tavrel {

namespace {

/// Tile sizes looked for: those terrain and icons are drawn in.
constexpr std::array<int, 6> kTileSizes{8, 16, 32, 64, 128, 256};
/// A colour step (red, green and blue added) at least this large between two content pixels is
/// an edge.
constexpr int kColourEdge = 96;
/// Lines sampled across an axis at most, so large sheets stay quick.
constexpr int kSampledLines = 512;
/// Neighbouring lines sampled together where the image is read across them.
constexpr int kSampledRun = 16;
/// The borders of tiles twice as large hold at most this share of the edges on the tiles'
/// borders: otherwise the tiles are that large or larger.
constexpr double kHalvedShare = 0.8;

/// 1 where two neighbouring pixels, a and b, with their mask bytes, meet at an edge: where
/// content starts or stops, or where the colour of the content jumps; else 0. Without branches:
/// edges come in no order the processor could foresee.
inline int edgeBetween(QRgb a, QRgb b, std::uint8_t inA, std::uint8_t inB) {
    const int step = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
    return int(inA != inB) | (int(inA & inB) & int(step >= kColourEdge));
}

/// Edges crossed at each line across an axis: between pixel i - 1 and i for i in 1..n-1 (entry
/// 0 stays 0), sampled over every few lines of the other axis. The image is read line by line.
std::vector<int> edgesAcross(const QImage& img, const ContentMask& mask, bool alongX) {
    const int w = mask.width;
    const int n = alongX ? mask.width : mask.height;
    const int m = alongX ? mask.height : mask.width;
    const int step = std::max(1, m / kSampledLines);
    std::vector<int> counts(static_cast<std::size_t>(n), 0);
    const auto pixels = [&](int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); };
    const auto bits = [&](int y) { return mask.bits.data() + static_cast<std::size_t>(y) * w; };
    if (alongX) {
        for (int y = 0; y < m; y += step) {
            const QRgb* line = pixels(y);
            const std::uint8_t* in = bits(y);
            for (int x = 1; x < n; ++x) {
                counts[static_cast<std::size_t>(x)] +=
                    edgeBetween(line[x - 1], line[x], in[x - 1], in[x]);
            }
        }
    } else {
        for (int y = 1; y < n; ++y) {
            const QRgb* above = pixels(y - 1);
            const QRgb* below = pixels(y);
            const std::uint8_t* inAbove = bits(y - 1);
            const std::uint8_t* inBelow = bits(y);
            // Runs of neighbouring columns, as many as the sampled lines across, so that each
            // run is read from memory at once.
            int crossed = 0;
            for (int run = 0; run < m; run += step * kSampledRun) {
                const int end = std::min(m, run + kSampledRun);
                for (int x = run; x < end; ++x) {
                    crossed += edgeBetween(above[x], below[x], inAbove[x], inBelow[x]);
                }
            }
            counts[static_cast<std::size_t>(y)] = crossed;
        }
    }
    return counts;
}

/// Share of the edges that fall on the borders of tiles of the given size.
double shareOnBorders(const std::vector<int>& edges, double total, int tile) {
    double on = 0.0;
    for (std::size_t i = static_cast<std::size_t>(tile); i < edges.size();
         i += static_cast<std::size_t>(tile)) {
        on += edges[i];
    }
    return total > 0 ? on / total : 0.0;
}

/// The tile size the edges show along an axis, and their lift there; 0 for none.
int tileAlong(const std::vector<int>& edges, double& lift) {
    const int n = static_cast<int>(edges.size());
    double total = 0.0;
    for (const int e : edges) {
        total += e;
    }
    for (const int tile : kTileSizes) {
        if (n % tile != 0 || n / tile < 2) {
            continue;
        }
        const double share = shareOnBorders(edges, total, tile);
        const double twice = n % (2 * tile) == 0 ? shareOnBorders(edges, total, 2 * tile) : 0.0;
        if (share * tile >= kJoinedTilesLift && twice <= kHalvedShare * share) {
            lift = share * tile;
            return tile;
        }
    }
    return 0;
}

} // namespace

std::optional<JoinedTiles> joinedTiles(const QImage& img, const ContentMask& mask) {
    if (mask.width % kTileSizes.front() != 0 || mask.height % kTileSizes.front() != 0) {
        return std::nullopt;
    }
    double liftX = 0.0;
    double liftY = 0.0;
    const int across = tileAlong(edgesAcross(img, mask, true), liftX);
    const int down = tileAlong(edgesAcross(img, mask, false), liftY);
    if (across == 0 || across != down) {
        return std::nullopt;
    }
    JoinedTiles tiles;
    tiles.grid.frameWidth = across;
    tiles.grid.frameHeight = down;
    tiles.grid.columns = mask.width / across;
    tiles.grid.rows = mask.height / down;
    tiles.lift = std::min(liftX, liftY);
    return tiles;
}

std::optional<GridParams> stackedSquares(const ContentMask& mask, const GridParams& cells) {
    const bool inARow = cells.rows == 1 && cells.columns > 1;
    if (!inARow && !(cells.columns == 1 && cells.rows > 1)) {
        return std::nullopt;
    }
    const std::vector<int>& counts = inARow ? mask.rowCounts : mask.columnCounts;
    const auto first = std::find_if(counts.begin(), counts.end(), [](int c) { return c > 0; });
    if (first == counts.end()) {
        return std::nullopt;
    }
    const auto last = std::find_if(counts.rbegin(), counts.rend(), [](int c) { return c > 0; });
    auto from = static_cast<int>(first - counts.begin());
    const auto end = static_cast<int>(counts.rend() - last);
    auto span = end - from;
    const auto side = static_cast<int>(inARow ? cells.frameWidth : cells.frameHeight);
    if (side <= 0) {
        return std::nullopt;
    }
    if (span % side != 0) {
        // Squares whose content leaves their first or last lines empty: the squares between
        // margins as wide at both ends, from whichever end the content reaches.
        const int n = static_cast<int>(counts.size());
        const int squares = (span + side - 1) / side;
        if (end - squares * side == n - end && end - squares * side >= 0) {
            from = end - squares * side;
        } else if (from + squares * side + from != n) {
            return std::nullopt;
        }
        span = squares * side;
    }
    if (span / side < 2) {
        return std::nullopt;
    }
    GridParams squares = cells;
    if (inARow) {
        squares.frameHeight = side;
        squares.sheetOffsetY = from;
        squares.verticalSpacing = 0;
        squares.rows = span / side;
    } else {
        squares.frameWidth = side;
        squares.sheetOffsetX = from;
        squares.horizontalSpacing = 0;
        squares.columns = span / side;
    }
    return squares;
}

} // namespace tavrel
