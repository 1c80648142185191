#include "imaging/grid_guess/aligned_pieces.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace tavrel {

namespace {

/// At least this many pieces of content show the cells' length...
constexpr int kFewestPieces = 3;
/// ...which is at least this many pixels...
constexpr int kShortestCell = 8;
/// ...and at most this many times as long as the strip is wide, or as much shorter.
constexpr int kMostStretch = 2;
/// Inside a piece, touching tiles' outlines meet where the content thins to at most this share
/// of the piece's fullest line.
constexpr int kMeetingShare = 8;
/// A piece may start or end this many pixels inside its cell's edge, where a point of an
/// outline falls short of it.
constexpr int kSlack = 1;

/// The runs of lines holding content, as [start, end).
std::vector<std::pair<int, int>> piecesOf(const std::vector<int>& counts) {
    std::vector<std::pair<int, int>> pieces;
    const int n = static_cast<int>(counts.size());
    for (int i = 0; i < n;) {
        if (counts[i] == 0) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && counts[i] > 0) {
            ++i;
        }
        pieces.emplace_back(start, i);
    }
    return pieces;
}

/// Whether the pieces fit cells of this length: each starts and ends on a multiple of it, or
/// a pixel inside, one piece spans a single cell, and the longer ones thin out
/// where their cells meet.
bool piecesFit(const std::vector<int>& counts, const std::vector<std::pair<int, int>>& pieces,
               int length) {
    bool single = false;
    int filled = 0;
    for (const auto& [start, end] : pieces) {
        const int first = start / length * length;
        const int last = (end + length - 1) / length * length;
        if (start - first > kSlack || last - end > kSlack) {
            return false;
        }
        single = single || last - first == length;
        filled += (last - first) / length;
        const int fullest = *std::max_element(counts.begin() + start, counts.begin() + end);
        for (int line = first + length; line < last; line += length) {
            if (std::min(counts[line - 1], counts[line]) * kMeetingShare > fullest) {
                return false;
            }
        }
    }
    return single && filled < static_cast<int>(counts.size()) / length;
}

/// The cell length along an axis of counts across a strip width wide, the longest the pieces
/// fit; 0 when none shows.
int alignedLength(const std::vector<int>& counts, int width) {
    const auto pieces = piecesOf(counts);
    if (static_cast<int>(pieces.size()) < kFewestPieces) {
        return 0;
    }
    const int n = static_cast<int>(counts.size());
    for (int cells = kFewestPieces; cells <= n / kShortestCell; ++cells) {
        const int length = n / cells;
        if (n % cells != 0 || length * kMostStretch < width) {
            continue;
        }
        if (length <= kMostStretch * width && piecesFit(counts, pieces, length)) {
            return length;
        }
    }
    return 0;
}

} // namespace

std::optional<GridParams> cellsOfAlignedPieces(const ContentMask& mask) {
    if (mask.width < 1 || mask.height < 1) {
        return std::nullopt;
    }
    if (const int length = alignedLength(mask.columnCounts, mask.height)) {
        return GridParams{static_cast<double>(length),
                          static_cast<double>(mask.height),
                          0,
                          0,
                          0,
                          0,
                          mask.width / length,
                          1};
    }
    if (const int length = alignedLength(mask.rowCounts, mask.width)) {
        return GridParams{static_cast<double>(mask.width),
                          static_cast<double>(length),
                          0,
                          0,
                          0,
                          0,
                          1,
                          mask.height / length};
    }
    return std::nullopt;
}

} // namespace tavrel
