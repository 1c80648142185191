#include "imaging/grid_guess/other_reading.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/whole_cells.h"

#include <vector>

namespace tavrel {

namespace {

/// Frames are drawn far more often than not with sides a whole multiple of this.
constexpr int kRoundSide = 8;

/// Sprites are small in their tiles where the background between them is at least a quarter
/// of their size; cells laid out with margins and gaps have narrower gaps.
constexpr int kSmallSprite = 4;

/// Lines holding at most a sixteenth of the fullest line's content hold no more than dust.
constexpr int kDustShare = 16;

using Cells = WholeCells;

/// Padded cells tiling the axis from its start: the lines every cell leaves empty at its start
/// and at its end become margins and gaps.
bool shrinkToContent(const std::vector<int>& counts, Cells& cells) {
    const int n = static_cast<int>(counts.size());
    if (cells.spacing != 0 || cells.offset != 0 || cells.count < 2 ||
        cells.count * cells.size != n) {
        return false;
    }
    const auto emptyAt = [&](int phase) {
        for (int c = 0; c < cells.count; ++c) {
            if (counts[static_cast<std::size_t>(c * cells.size + phase)] != 0) {
                return false;
            }
        }
        return true;
    };
    int lead = 0;
    while (lead < cells.size && emptyAt(lead)) {
        ++lead;
    }
    int trail = 0;
    while (trail < cells.size - lead && emptyAt(cells.size - 1 - trail)) {
        ++trail;
    }
    const int size = cells.size - lead - trail;
    if (lead + trail == 0 || size < kMinPitch) {
        return false;
    }
    cells = {lead, size, lead + trail, cells.count};
    return true;
}

/// Cells parted by gaps whose margins, together, are one gap wide: the gaps and margins may be
/// padding inside cells that tile the axis.
bool growToTiles(int n, Cells& cells) {
    if (cells.spacing <= 0 || cells.count < 2 || cells.offset > cells.spacing ||
        cells.count * (cells.size + cells.spacing) != n) {
        return false;
    }
    cells = {0, cells.size + cells.spacing, 0, cells.count};
    return true;
}

} // namespace

std::optional<GridParams> otherReading(const ContentMask& mask, const GridParams& grid) {
    Cells across = columnsOf(grid);
    Cells down = rowsOf(grid);
    // Both axes are read the same way, so that the other reading is one whole layout.
    bool read = shrinkToContent(mask.columnCounts, across);
    read = shrinkToContent(mask.rowCounts, down) || read;
    if (!read) {
        read = growToTiles(mask.width, across);
        read = growToTiles(mask.height, down) || read;
    }
    if (!read) {
        return std::nullopt;
    }
    return withCells(grid, across, down);
}

namespace {

/// Whether the cells' sides along the axes of several cells are whole multiples of 8 pixels.
bool roundCells(const GridParams& grid) {
    const auto round = [](double side) {
        const auto whole = static_cast<long long>(side);
        return whole > 0 && whole % kRoundSide == 0;
    };
    return (grid.columns < 2 || round(grid.frameWidth)) &&
           (grid.rows < 2 || round(grid.frameHeight));
}

} // namespace

std::optional<GridParams> tilesAroundDriftingCells(const ContentMask& mask,
                                                   const GridParams& grid) {
    GridParams tiles = grid;
    bool drifting = false;
    for (auto [offset, size, spacing, count, counts] :
         {std::tuple(&tiles.sheetOffsetX, &tiles.frameWidth, &tiles.horizontalSpacing,
                     tiles.columns, &mask.columnCounts),
          std::tuple(&tiles.sheetOffsetY, &tiles.frameHeight, &tiles.verticalSpacing, tiles.rows,
                     &mask.rowCounts)}) {
        const auto n = static_cast<int>(counts->size());
        if (count < 2 || *spacing <= 0) {
            continue;
        }
        const auto cells = static_cast<int>(count);
        const int tile = n / cells;
        const auto side = static_cast<int>(*size);
        const auto pitch = static_cast<int>(*size + *spacing);
        const auto first = static_cast<int>(*offset);
        // Narrow gaps with margins alike at both ends may as well be laid out on purpose.
        const int trail = n - first - cells * pitch + static_cast<int>(*spacing);
        const bool laidOut =
            kSmallSprite * static_cast<int>(*spacing) < side && std::abs(first - trail) <= 1;
        if (n % cells != 0 || tile % kRoundSide != 0 || tile == pitch || side % kRoundSide == 0 ||
            laidOut) {
            return std::nullopt;
        }
        // The content of each cell lies inside its own tile, but for faint dust or the tip of a
        // flame.
        const int dust = *std::max_element(counts->begin(), counts->end()) / kDustShare;
        for (int i = 0; i < cells; ++i) {
            const int start = first + i * pitch;
            for (int line = start; line < start + side; ++line) {
                if ((line < i * tile || line >= (i + 1) * tile) &&
                    (*counts)[static_cast<std::size_t>(line)] > dust) {
                    return std::nullopt;
                }
            }
        }
        *offset = 0;
        *size = tile;
        *spacing = 0;
        drifting = true;
    }
    if (!drifting) {
        return std::nullopt;
    }
    // A single cell across the other axis spans the sheet, as the tiles leave no margin.
    if (tiles.columns == 1) {
        tiles.sheetOffsetX = 0;
        tiles.frameWidth = mask.width;
    }
    if (tiles.rows == 1) {
        tiles.sheetOffsetY = 0;
        tiles.frameHeight = mask.height;
    }
    return tiles;
}

LikelierReading likelierReading(const GridParams& grid, const GridParams& other, int width,
                                int height) {
    const GridParams& gapped = grid.horizontalSpacing + grid.verticalSpacing > 0 ? grid : other;
    bool anyGapped = false;
    for (auto [offset, size, spacing, count, n] :
         {std::tuple(gapped.sheetOffsetX, gapped.frameWidth, gapped.horizontalSpacing,
                     gapped.columns, width),
          std::tuple(gapped.sheetOffsetY, gapped.frameHeight, gapped.verticalSpacing, gapped.rows,
                     height)}) {
        if (count < 2 || spacing <= 0) {
            continue;
        }
        anyGapped = true;
        const double trail = n - offset - static_cast<double>(count) * size -
                             static_cast<double>(count - 1) * spacing;
        if (std::abs(offset - trail) > 1) {
            return LikelierReading::Grid;
        }
    }
    if (!anyGapped || roundCells(grid) == roundCells(other)) {
        return anyGapped ? LikelierReading::Neither : LikelierReading::Grid;
    }
    return roundCells(grid) ? LikelierReading::Grid : LikelierReading::Other;
}

} // namespace tavrel
