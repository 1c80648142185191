#include "imaging/grid_guess/squares_in_a_row.h"

#include "imaging/grid_guess/axis_guess.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace tavrel {

namespace {

/// The most squares in a row taken for frames without any repetition to show them.
constexpr int kMostSquares = 6;
/// Lines either side of the one between two squares where the pictures may thin out...
constexpr int kNearLine = 4;
/// ...to at most an eighth of the fullest line.
constexpr int kThinShare = 8;
/// Each square holds a picture, not a stray speck: at least this share of the fullest square's
/// content.
constexpr int kSpeckShare = 32;

/// A strip holds at least this many squares and at most...
constexpr int kFewestStripSquares = 3;
/// ...this many, as many as the frames of a long animation or the tiles of a set.
constexpr int kMostStripSquares = 128;
/// The side of the squares along a strip is a multiple of this many pixels...
constexpr int kRoundSquare = 8;
/// ...or of this many.
constexpr int kRoundDecimalSquare = 10;

/// Lines a picture drawn to its cell's edges may keep off them, as a mask inside an outline does.
constexpr int kSpill = 2;

/// One picture holds all but a tenth of its cell's content in one run of lines.
constexpr long kWholeShare = 10;

} // namespace

bool partedAt(const std::vector<int>& counts, int line) {
    const int n = static_cast<int>(counts.size());
    const int peak = *std::max_element(counts.begin(), counts.end());
    int thinnest = peak;
    for (int i = std::max(0, line - kNearLine); i < std::min(n, line + kNearLine); ++i) {
        thinnest = std::min(thinnest, counts[static_cast<std::size_t>(i)]);
    }
    return thinnest * kThinShare <= peak;
}

namespace {

/// Whether cells of size pixels along counts, as many as fit, are each parted from the one
/// before by background and each hold a picture, or with blanks allowed, either a picture or
/// nothing at all in all but fewer cells than hold pictures.
bool picturesInCells(const std::vector<int>& counts, int size, bool blanksAllowed = false) {
    const int cells = static_cast<int>(counts.size()) / size;
    std::vector<long> content(static_cast<std::size_t>(cells), 0);
    for (int k = 0; k < cells; ++k) {
        // Little but faint dust or a shadow's edge runs across the lines near the one before a
        // cell.
        if (k > 0 && !partedAt(counts, k * size)) {
            return false;
        }
        const auto from = counts.begin() + k * size;
        content[static_cast<std::size_t>(k)] = std::accumulate(from, from + size, 0L);
    }
    const long fullest = *std::max_element(content.begin(), content.end());
    const auto blanks = blanksAllowed ? std::count(content.begin(), content.end(), 0L) : 0;
    return fullest > 0 && 2 * blanks < cells &&
           std::none_of(content.begin(), content.end(), [&](long c) {
               return c * kSpeckShare < fullest && (c > 0 || !blanksAllowed);
           });
}

/// The empty line nearest to line, no further than the pictures on either side may thin out
/// near it, or -1 where every line there holds something.
int emptyLineNear(const std::vector<int>& counts, int line) {
    for (int d = 0; d < kNearLine; ++d) {
        for (const int i : {line - 1 - d, line + d}) {
            if (i > 0 && i < static_cast<int>(counts.size()) &&
                counts[static_cast<std::size_t>(i)] == 0) {
                return i;
            }
        }
    }
    return -1;
}

/// Whether nearly all the content between lines from and to lies in one run of lines that
/// each hold some, as one picture's does and scattered specks' do not.
bool wholePicture(const std::vector<int>& counts, int from, int to) {
    long total = 0;
    long run = 0;
    long largest = 0;
    for (int i = from; i < to; ++i) {
        const int c = counts[static_cast<std::size_t>(i)];
        total += c;
        run = c > 0 ? run + c : 0;
        largest = std::max(largest, run);
    }
    return largest * kWholeShare >= total * (kWholeShare - 1);
}

/// Whether the ARGB32 image has no transparent pixel and each of its squares of side pixels along
/// it holds more than one colour, or each is one flat colour unlike the square's before it.
bool opaqueSquaresDrawn(const QImage& img, int side, bool sideBySide) {
    const int squares = std::max(img.width(), img.height()) / side;
    std::vector<char> varied(static_cast<std::size_t>(squares), 0);
    std::vector<QRgb> firsts(static_cast<std::size_t>(squares), 0);
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) == 0) {
                return false;
            }
            const int square = (sideBySide ? x : y) / side;
            const QRgb first =
                sideBySide ? line[square * side]
                           : reinterpret_cast<const QRgb*>(img.constScanLine(square * side))[0];
            varied[static_cast<std::size_t>(square)] |= char(line[x] != first);
            firsts[static_cast<std::size_t>(square)] = first;
        }
    }
    if (std::none_of(varied.begin(), varied.end(), [](char v) { return v != 0; })) {
        return std::adjacent_find(firsts.begin(), firsts.end()) == firsts.end();
    }
    return std::all_of(varied.begin(), varied.end(), [](char v) { return v != 0; });
}

/// Whether the content before line parting and the content from it each reach from one end of
/// its half of the n lines to the other but for a pixel or two: two pictures drawn to the edges
/// of equal cells, as a picture and its mask beside it are.
bool halvesFilled(const std::vector<int>& counts, int parting) {
    const int n = static_cast<int>(counts.size());
    const auto drawn = [&](int i) { return counts[static_cast<std::size_t>(i)] != 0; };
    const auto reaches = [&](int from, int to) {
        bool start = false;
        bool end = false;
        for (int i = from; i <= from + kSpill && i < to; ++i) {
            start = start || drawn(i);
        }
        for (int i = to - 1; i >= to - 1 - kSpill && i >= from; --i) {
            end = end || drawn(i);
        }
        return start && end;
    };
    return std::abs(2 * parting - n) <= 2 && reaches(0, parting) && reaches(parting, n);
}

/// The grid of cells of w x h pixels in one row (or column).
GridParams cellsInARow(int w, int h, bool sideBySide, int cells) {
    GridParams grid;
    grid.frameWidth = w;
    grid.frameHeight = h;
    grid.columns = sideBySide ? cells : 1;
    grid.rows = sideBySide ? 1 : cells;
    return grid;
}

} // namespace

std::optional<GridParams> squaresInARow(const ContentMask& mask) {
    const bool sideBySide = mask.width > mask.height;
    const int side = std::min(mask.width, mask.height);
    const int length = std::max(mask.width, mask.height);
    if (side < 2 * kMinPitch) {
        return std::nullopt;
    }
    if (length % side == 0 && length / side >= 2 && length / side <= kMostSquares &&
        picturesInCells(sideBySide ? mask.columnCounts : mask.rowCounts, side)) {
        return cellsInARow(side, side, sideBySide, length / side);
    }
    // Two pictures twice as wide as tall one above the other, or twice as tall as wide side
    // by side, or two drawn to the edges of the sheet's halves, parted by a line of background
    // that one picture cut in two would not leave; where both fit, the pixels do not tell which.
    std::optional<GridParams> halves;
    for (const bool across : {true, false}) {
        const int n = across ? mask.width : mask.height;
        const int w = across ? mask.width / 2 : mask.width;
        const int h = across ? mask.height : mask.height / 2;
        const std::vector<int>& counts = across ? mask.columnCounts : mask.rowCounts;
        if (n % 2 != 0) {
            continue;
        }
        // Each picture lies on its side of the empty line, whole, though it may reach a pixel
        // or two past the line between the cells.
        const int parting = emptyLineNear(counts, n / 2);
        if (parting < 0 || (w != 2 * h && h != 2 * w && !halvesFilled(counts, parting))) {
            continue;
        }
        const long before = std::accumulate(counts.begin(), counts.begin() + parting, 0L);
        const long after = std::accumulate(counts.begin() + parting, counts.end(), 0L);
        if (before * kSpeckShare < after || after * kSpeckShare < before ||
            !wholePicture(counts, 0, parting) || !wholePicture(counts, parting, n)) {
            continue;
        }
        if (halves) {
            return std::nullopt;
        }
        halves = cellsInARow(w, h, across, 2);
    }
    return halves;
}

namespace {

/// Whether the sheet is a strip of squares with round sides, as many as a strip holds, or at
/// least fewest.
bool stripOfSquares(const ContentMask& mask, int fewest = kFewestStripSquares) {
    const int side = std::min(mask.width, mask.height);
    const int length = std::max(mask.width, mask.height);
    return side >= 2 * kRoundSquare &&
           (side % kRoundSquare == 0 || side % kRoundDecimalSquare == 0) && length % side == 0 &&
           length / side >= fewest && length / side <= kMostStripSquares;
}

} // namespace

std::optional<GridParams> squaresAlongAStrip(const QImage& img, const ContentMask& mask) {
    const bool sideBySide = mask.width > mask.height;
    const int side = std::min(mask.width, mask.height);
    if (!stripOfSquares(mask)) {
        return std::nullopt;
    }
    if (auto parted = partedSquaresAlongAStrip(mask)) {
        return parted;
    }
    // Drawn edge to edge over the whole strip; a picture with background in it and running on
    // across the squares is one picture.
    if (!opaqueSquaresDrawn(img, side, sideBySide)) {
        return std::nullopt;
    }
    return cellsInARow(side, side, sideBySide, std::max(mask.width, mask.height) / side);
}

std::optional<GridParams> partedSquaresAlongAStrip(const ContentMask& mask) {
    const bool sideBySide = mask.width > mask.height;
    const int side = std::min(mask.width, mask.height);
    // Two pictures are as plainly apart as more: each in its half of two round squares. Of
    // three or more squares, a few may be left blank, as a frame of a blinking light is.
    const std::vector<int>& counts = sideBySide ? mask.columnCounts : mask.rowCounts;
    if (!stripOfSquares(mask, 2) ||
        !picturesInCells(counts, side, stripOfSquares(mask, kFewestStripSquares))) {
        return std::nullopt;
    }
    return cellsInARow(side, side, sideBySide, std::max(mask.width, mask.height) / side);
}

} // namespace tavrel
