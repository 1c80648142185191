#pragma once

#include "model/frame_rect.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrel {

/// The eight numbers that describe a sheet's grid, in pixels of the shown image.
struct GridParams {
    double frameWidth = 64.0;
    double frameHeight = 64.0;
    double sheetOffsetX = 0.0;
    double sheetOffsetY = 0.0;
    double horizontalSpacing = 0.0;
    double verticalSpacing = 0.0;
    std::int64_t columns = 3;
    std::int64_t rows = 4;

    bool operator==(const GridParams&) const = default;
};

/// The text with %1 to %8 filled in by the columns, rows, frame width and height, offset x and y
/// and spacing x and y; later placeholders stay for the caller.
QString withGridNumbers(const QString& text, const GridParams& g);

/// Most cells a grid may have (a 1024 x 1024 grid); larger grids give no cells.
inline constexpr std::int64_t kMaxGridCells = std::int64_t(1) << 20;

/// Whether the grid has more than kMaxGridCells cells.
bool exceedsCellLimit(const GridParams& grid);
/// What the user is told when a grid has too many cells and the last one stays.
QString tooManyCellsMessage(const GridParams& grid);

/// Cuts the grid into cells, row by row. Nothing is clipped to the image; a count of zero or
/// less, or a grid of more than kMaxGridCells cells, gives an empty list. Always a new list.
FrameList calculateFrames(const GridParams& grid);

/// Square cells guessed from the image size alone.
struct DetectedGrid {
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    double frameWidth = 0;
    double frameHeight = 0;
};

/// Candidate cell sizes, tried in this order.
inline constexpr double candidateFrameSizes[] = {256, 128, 96, 64, 48, 32, 16};
/// Both per-axis errors must stay strictly below this many pixels.
inline constexpr double gridDetectionTolerance = 2.0;

/// Best square grid for a W x H image, or nothing when no candidate fits.
std::optional<DetectedGrid> detectGrid(double width, double height);

/// "Auto-detected grid: C x R (WxH frames)".
QString autoDetectedMessage(const DetectedGrid& grid);
inline const QString kAutoDetectFailedMessage =
    QStringLiteral("Could not auto-detect grid. Please set manually.");

/// The grid after a detected guess is applied: offsets and spacings reset to 0.
GridParams applyDetectedGrid(const GridParams& grid, const DetectedGrid& detected);

/// A first cell size for a newly shown w x h image: floor(w / columns) clamped to 1..w, and
/// the same for rows. When limitCounts is set, counts larger than the image side are lowered
/// to it (after the sizes were derived from the old counts).
GridParams deriveCellSize(const GridParams& grid, std::int64_t w, std::int64_t h, bool limitCounts);

} // namespace tavrel
