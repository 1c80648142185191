#pragma once

// The cells the grid guess finds along one axis, and the bounds its stages share.

namespace tavrel {

/// Smallest cell pitch looked for, in pixels.
inline constexpr int kMinPitch = 4;
/// At most this many cells along an axis are few: little evidence of a grid by themselves.
inline constexpr int kFewCells = 3;
/// Cells needed before gaps that stay empty in every cell count as evidence of a grid.
inline constexpr int kFoldedCells = 4;
/// A grid line is at most a quarter of the pitch wide.
inline constexpr int kThinLine = 4;
/// The most confidence a guess gets whose cell edges the pixels do not show.
inline constexpr double kUnsureConfidence = 0.75;

/// How cells repeat along one axis.
struct AxisGuess {
    int offset = 0;
    int size = 0;
    int spacing = 0;
    int count = 1;
    double repetition = 0.0;
    bool lined = false;       ///< cells between drawn grid lines
    bool bordered = false;    ///< a single cell with a line drawn along each end
    bool paddingLike = false; ///< the margins and gaps could be padding inside touching cells
    bool gapped = false;      ///< lines of background, empty in every cell, part the cells
    bool evenMargins = false; ///< gapped cells with as wide a margin after them as before them
    bool foldOnly = false;    ///< found only by folding gaps, which sparse sprites leave by chance
    bool openEdges = false;   ///< two cells only, whose unlike pieces show not where they end
};

/// The same cells, whatever shows them.
inline bool sameCells(const AxisGuess& a, const AxisGuess& b) {
    return a.count == b.count && a.offset == b.offset && a.size == b.size && a.spacing == b.spacing;
}

/// Margins no wider than the gaps, on a sheet as long as a whole number of cells, may as well be
/// padding of cells that touch each other.
inline bool paddingLike(int n, int count, int lead, int trail, int gap) {
    return n % count == 0 && lead > 0 && trail > 0 && lead <= gap + 1 && trail <= gap + 1;
}

} // namespace tavrel
