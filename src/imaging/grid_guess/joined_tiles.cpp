#include "imaging/grid_guess/joined_tiles.h"

#include <array>
#include <cstddef>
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
/// The borders of tiles twice as large hold at most this share of the edges on the tiles'
/// borders: otherwise the tiles are that large or larger.
constexpr double kHalvedShare = 0.8;

/// Edges crossed at each line across an axis of n pixels: between pixel i - 1 and i for
/// i in 1..n-1 (entry 0 stays 0), sampled over every few lines of the other axis.
std::vector<double> edgesAcross(const QImage& img, const ContentMask& mask, bool alongX) {
    const int w = mask.width;
    const int n = alongX ? mask.width : mask.height;
    const int m = alongX ? mask.height : mask.width;
    const int step = std::max(1, m / kSampledLines);
    std::vector<double> edges(static_cast<std::size_t>(n), 0.0);
    const auto edge = [&](int x0, int y0, int x1, int y1) {
        const bool a = mask.bits[static_cast<std::size_t>(y0 * w + x0)] != 0;
        const bool b = mask.bits[static_cast<std::size_t>(y1 * w + x1)] != 0;
        if (a != b) {
            return true;
        }
        if (!a) {
            return false;
        }
        const QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(y0))[x0];
        const QRgb q = reinterpret_cast<const QRgb*>(img.constScanLine(y1))[x1];
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) >=
               kColourEdge;
    };
    for (int j = 0; j < m; j += step) {
        for (int i = 1; i < n; ++i) {
            const bool crossed = alongX ? edge(i - 1, j, i, j) : edge(j, i - 1, j, i);
            edges[static_cast<std::size_t>(i)] += crossed ? 1.0 : 0.0;
        }
    }
    return edges;
}

/// Share of the edges that fall on the borders of tiles of the given size.
double shareOnBorders(const std::vector<double>& edges, double total, int tile) {
    double on = 0.0;
    for (std::size_t i = static_cast<std::size_t>(tile); i < edges.size();
         i += static_cast<std::size_t>(tile)) {
        on += edges[i];
    }
    return total > 0 ? on / total : 0.0;
}

/// The tile size the edges show along an axis, and their lift there; 0 for none.
int tileAlong(const std::vector<double>& edges, double& lift) {
    const int n = static_cast<int>(edges.size());
    double total = 0.0;
    for (const double e : edges) {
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

} // namespace tavrel
