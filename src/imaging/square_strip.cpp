#include "imaging/square_strip.h"

#include "imaging/grid_guess/cell_seams.h"

#include <numeric>

namespace tavrel {

namespace {

/// A colour step at least this large between two pixels is an edge.
constexpr int kEdgeStep = 48;
/// A seam is an edge along at least this share of the lines across the strip...
constexpr double kMinCoverage = 0.1;
/// ...and along this many times as many as the boundaries next to it on average.
constexpr double kCoverageRatio = 2.0;
/// Boundaries compared on each side of a seam.
constexpr int kBeside = 2;

/// Share of the lines across the strip, of those not transparent on both sides, that the
/// boundary before line i crosses at an edge.
double edgeCoverage(const QImage& img, bool alongX, int i) {
    const int across = alongX ? img.height() : img.width();
    int lines = 0;
    int edges = 0;
    for (int j = 0; j < across; ++j) {
        const QRgb a = alongX ? img.pixel(i - 1, j) : img.pixel(j, i - 1);
        const QRgb b = alongX ? img.pixel(i, j) : img.pixel(j, i);
        if (qAlpha(a) == 0 && qAlpha(b) == 0) {
            continue;
        }
        ++lines;
        edges += colourStep(a, b) >= kEdgeStep ? 1 : 0;
    }
    return lines > 0 ? static_cast<double>(edges) / lines : 0.0;
}

} // namespace

int squareStripCells(const QImage& img, bool alongX, const std::vector<double>& profile,
                     double minStrength) {
    const int n = static_cast<int>(profile.size());
    const int side = alongX ? img.height() : img.width();
    if (side <= kBeside || n % side != 0 || n / side < 2) {
        return 0;
    }
    // Entry 0 is no step: the mean is over the n - 1 boundaries between lines.
    const double mean = std::accumulate(profile.begin() + 1, profile.end(), 0.0) / (n - 1);
    if (mean <= 0.0) {
        return 0;
    }
    double sum = 0.0;
    int standing = 0;
    int seams = 0;
    for (int i = side; i < n; i += side) {
        const double here = profile[static_cast<std::size_t>(i)];
        sum += here;
        ++seams;
        if (here < minStrength * mean) {
            continue;
        }
        const double coverage = edgeCoverage(img, alongX, i);
        double beside = 0.0;
        for (int d = 1; d <= kBeside; ++d) {
            beside += edgeCoverage(img, alongX, i - d) + edgeCoverage(img, alongX, i + d);
        }
        beside /= 2 * kBeside;
        standing += coverage >= kMinCoverage && coverage >= kCoverageRatio * beside ? 1 : 0;
    }
    if (sum / seams < minStrength * mean || 2 * standing <= seams) {
        return 0;
    }
    return n / side;
}

} // namespace tavrel
