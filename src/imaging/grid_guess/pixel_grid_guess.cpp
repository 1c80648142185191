#include "imaging/grid_guess/pixel_grid_guess.h"

#include "imaging/grid_guess/aligned_pieces.h"
#include "imaging/grid_guess/atlas_tiles.h"
#include "imaging/grid_guess/axis_spacing.h"
#include "imaging/grid_guess/background_bands.h"
#include "imaging/grid_guess/content_mask.h"
#include "imaging/grid_guess/guess_confidence.h"
#include "imaging/grid_guess/halved_frames.h"
#include "imaging/grid_guess/joined_tiles.h"
#include "imaging/grid_guess/laid_out_reading.h"
#include "imaging/grid_guess/mixed_cells.h"
#include "imaging/grid_guess/other_reading.h"
#include "imaging/grid_guess/pointed_edges.h"
#include "imaging/grid_guess/room_left.h"
#include "imaging/grid_guess/seamed_cells.h"
#include "imaging/grid_guess/sheet_halves.h"
#include "imaging/grid_guess/split_reading.h"
#include "imaging/grid_guess/squares_in_a_row.h"
#include "imaging/grid_guess/strip_cells.h"
#include "imaging/grid_guess/tiled_reading.h"
#include "imaging/grid_guess/unbroken_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

namespace tavrel {

namespace {

/// Guesses below this confidence are not reported.
constexpr double kMinConfidence = 0.4;
/// A repetition at least this strong is no chance.
constexpr double kStrongRepetition = 0.8;
/// How sure squares in a row parted by background are frames.
constexpr double kSquaresConfidence = 0.5;
/// How sure a strip of squares is frames, from its shape alone.
constexpr double kStripConfidence = 0.45;
/// Guesses below this confidence may give way to the squares a strip's shape shows.
constexpr double kFairlyUnsure = 0.7;
/// How sure rows are whose edges the tips of isometric pictures show.
constexpr double kPointedConfidence = 0.6;
/// How sure tiles are whose borders the sprites of an atlas keep off.
constexpr double kAtlasConfidence = 0.5;
/// Edges on the borders of joined tiles this many times as frequent as by chance make the tiles
/// as likely as an unsure guess; as few as joinedTiles asks for, hardly likely.
constexpr double kSureLift = 15.0;
/// Tiles are drawn far more often than not with sides a multiple of this many pixels.
constexpr double kRoundSide = 8.0;
/// A single row of cells more than this many times as tall as wide (or a single column of cells
/// as much wider than tall) may be tiles stacked along each cell.
constexpr double kStackedLength = 2.0;
/// Cells no larger than this along either side, and smaller along one, are as likely the dots of
/// a pattern drawn across larger tiles as frames.
constexpr double kTinyCell = 8.0;
/// Grid lines needed along an axis to take them for one...
constexpr int kMinLines = 3;
/// ...or when the other axis has grid lines of its own.
constexpr int kFewestCrossedLines = 2;

/// The grid the axes give.
GridParams gridOfAxes(const AxisGuess& cols, const AxisGuess& rows) {
    GridParams grid;
    grid.frameWidth = cols.size;
    grid.frameHeight = rows.size;
    grid.sheetOffsetX = cols.offset;
    grid.sheetOffsetY = rows.offset;
    grid.horizontalSpacing = cols.spacing;
    grid.verticalSpacing = rows.spacing;
    grid.columns = cols.count;
    grid.rows = rows.count;
    return grid;
}

/// A single-cell axis spans the whole image unless the sheet has a margin on the other axis.
void settleSingleAxis(AxisGuess& axis, const AxisGuess& other, int n) {
    if (axis.count == 1 && other.offset == 0) {
        axis.offset = 0;
        axis.size = n;
    }
}

/// Gapped cells whose sheet leaves room after the last for more cells and a margin as wide as
/// the first: the sheet was laid out for those cells too, left empty.
void extendOverEmptyCells(AxisGuess& axis, int n) {
    const int pitch = axis.size + axis.spacing;
    if (axis.count < 2 || axis.offset <= 0 || axis.spacing <= 0) {
        return;
    }
    const int after = n - axis.offset - axis.count * pitch + axis.spacing;
    if (after > axis.offset && (after - axis.offset) % pitch == 0) {
        axis.count += (after - axis.offset) / pitch;
    }
}

/// A single row of cells far taller than wide, or a single column of cells far wider than tall:
/// each cell may as well hold square tiles joined seamlessly along it as one long frame.
bool mayBeStackedTiles(const GridParams& grid) {
    return (grid.rows == 1 && grid.columns > 1 &&
            grid.frameHeight > kStackedLength * grid.frameWidth) ||
           (grid.columns == 1 && grid.rows > 1 &&
            grid.frameWidth > kStackedLength * grid.frameHeight);
}

/// Cells as small as the dots of a pattern.
bool tinyCells(const GridParams& grid) {
    return std::max(grid.frameWidth, grid.frameHeight) <= kTinyCell &&
           std::min(grid.frameWidth, grid.frameHeight) < kTinyCell;
}

/// Many cells parted by background along one axis, and a weak repetition along the other that
/// makes the grid unlikely: small sprites scattered over their tiles leave runs of background
/// across a row (or column) by chance. The grid with that row (or column) as a single cell, not
/// for sure, or nothing where that is unlikely too.
std::optional<PixelGridGuess> withChanceCellsDropped(const ContentMask& mask, const AxisGuess& cols,
                                                     const AxisGuess& rows, bool cutFiner) {
    for (const bool acrossRows : {true, false}) {
        const AxisGuess& parted = acrossRows ? cols : rows;
        const AxisGuess& weak = acrossRows ? rows : cols;
        if (!parted.gapped || parted.count < kFoldedCells || weak.count < 2 || weak.lined ||
            weak.repetition >= kStrongRepetition) {
            continue;
        }
        AxisGuess single;
        single.size = acrossRows ? mask.height : mask.width;
        const AxisGuess& c = acrossRows ? cols : single;
        const AxisGuess& r = acrossRows ? single : rows;
        const double confidence = gridConfidence(mask, c, r, cutFiner, kUnsureConfidence);
        if (confidence >= kMinConfidence) {
            return PixelGridGuess{gridOfAxes(c, r), confidence, std::nullopt};
        }
    }
    return std::nullopt;
}

/// Two touching cells along one axis that do not tile the sheet from its edge, with the
/// picture running unbroken across the line between them: one picture whose parts only look
/// alike, such as a figure and its shadow, not two frames.
bool onePictureInTwo(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows) {
    for (auto [axis, other, counts, n] : {std::tuple(&cols, &rows, &mask.columnCounts, mask.width),
                                          std::tuple(&rows, &cols, &mask.rowCounts, mask.height)}) {
        if (axis->count == 2 && other->count == 1 && axis->spacing == 0 && !axis->gapped &&
            !axis->lined && (axis->offset != 0 || 2 * axis->size != n) &&
            !partedAt(*counts, axis->offset + axis->size)) {
            return true;
        }
    }
    return false;
}

/// What the other reading of the axes made of halves of frames.
struct HalvesNotes {
    /// The cells' content alternates its place from cell to cell: they are unsure frames.
    bool alternating = false;
    /// Cells and pairs of them are the two readings.
    bool halves = false;
};

/// Where the pixels fit two grids, cols and rows become the likelier and the other is given:
/// gapped cells against padded tiles (margins alike at both ends were laid out on purpose,
/// others are padding in tiles), one row (or column) of tall cells against rows of small ones
/// alike (the small cells are likelier) and halves of frames against whole frames (the whole
/// ones are, where the two halves of a frame differ far more than one half does from frame to
/// frame, or hug the line between them closely). Nothing where the pixels fit only the one grid;
/// notes tells what the halves made of it.
std::optional<std::pair<AxisGuess, AxisGuess>>
otherReadingOfAxes(const ContentMask& mask, AxisGuess& cols, AxisGuess& rows, HalvesNotes& notes) {
    AxisGuess otherCols = cols;
    AxisGuess otherRows = rows;
    bool twoReadings = false;
    // Content that alternates its place from cell to cell, as the halves of figures parted by a
    // stripe down their middle do, outweighs the other questions.
    const AxisGuess across = cols;
    const AxisGuess down = rows;
    const HalvesCues cues[] = {halvesCues(mask, across, down, true),
                               halvesCues(mask, across, down, false)};
    // Columns, then rows: the likelier of the two readings of each, the other given.
    const auto takeHalves = [&](bool alternatingOnly) {
        for (auto [axis, other, alongX] :
             {std::tuple(&cols, &otherCols, true), std::tuple(&rows, &otherRows, false)}) {
            const HalvesCues& cue = cues[alongX ? 0 : 1];
            if (alternatingOnly && !cue.alternating) {
                continue;
            }
            const HalvesVerdict verdict = halvesOfFrames(mask, across, down, alongX, cue);
            if (verdict.whole) {
                twoReadings = true;
                notes.halves = true;
                *other = *verdict.whole;
                if (verdict.likelier) {
                    std::swap(*axis, *other);
                }
            }
        }
    };
    notes.alternating = cues[0].alternating || cues[1].alternating;
    takeHalves(true);
    if (twoReadings) {
        return std::pair(otherCols, otherRows);
    }
    for (auto [axis, other, counts, n] :
         {std::tuple(&cols, &otherCols, &mask.columnCounts, mask.width),
          std::tuple(&rows, &otherRows, &mask.rowCounts, mask.height)}) {
        if (auto tiles = tiledReading(*counts, *axis)) {
            twoReadings = true;
            if (unevenMargins(*axis, n)) {
                *other = *axis;
                *axis = *tiles;
            } else {
                *other = *tiles;
            }
        }
    }
    for (auto [axis, other, counts] : {std::tuple(&cols, &otherCols, &mask.columnCounts),
                                       std::tuple(&rows, &otherRows, &mask.rowCounts)}) {
        if (auto split = splitReading(*counts, *axis); split && !twoReadings) {
            twoReadings = true;
            *other = *axis;
            *axis = *split;
        }
    }
    // Neither reading above changed the axes the halves were judged on.
    if (!twoReadings) {
        takeHalves(false);
    }
    return twoReadings ? std::optional(std::pair(otherCols, otherRows)) : std::nullopt;
}

/// The grid the mask shows on the ARGB32 sheet img.
std::optional<PixelGridGuess> guessFromMask(const QImage& img, const ContentMask& mask) {
    auto cols = guessAxis(mask.columnCounts, mask.lineColumns, kMinLines);
    auto rows = guessAxis(mask.rowCounts, mask.lineRows, kMinLines);
    // Lines drawn across the other axis vouch for as few as two along this one.
    for (auto [axis, other, counts, lines] :
         {std::tuple(&rows, &cols, &mask.rowCounts, &mask.lineRows),
          std::tuple(&cols, &rows, &mask.columnCounts, &mask.lineColumns)}) {
        if (*axis && *other && (*other)->lined && !(*axis)->lined) {
            if (auto lined = guessAxis(*counts, *lines, kFewestCrossedLines);
                lined && lined->lined) {
                *axis = lined;
            }
        }
    }
    // Cells drawn edge to edge leave no background between them: their seams may still show.
    SeamedCells seams;
    if (cols && rows) {
        seams = findSeamedCells(img, mask, *cols, *rows);
    }
    // Empty cells can hide the repetition along one axis from the whole sheet (and its seams);
    // the strips of the other axis's cells may still show it, though not for sure.
    bool fromStrips = false;
    if (cols && rows) {
        const AxisGuess across = *cols;
        const AxisGuess down = *rows;
        for (auto [axis, other, alongX] :
             {std::tuple(&*cols, &down, true), std::tuple(&*rows, &across, false)}) {
            if (axis->count == 1 && !axis->bordered && other->count > 1) {
                if (auto strips = stripCells(mask, *other, alongX, kMinLines)) {
                    *axis = *strips;
                    fromStrips = true;
                }
            }
        }
    }
    // Unlike pictures show no repetition, but squares in a row parted by background may be
    // frames, though never for sure.
    const auto squaresOrNothing = [&]() -> std::optional<PixelGridGuess> {
        const auto squares = squaresInARow(mask);
        return squares ? std::optional(PixelGridGuess{*squares, kSquaresConfidence, std::nullopt})
                       : std::nullopt;
    };
    if (!cols || !rows || (cols->count < 2 && rows->count < 2)) {
        return squaresOrNothing();
    }
    extendOverEmptyCells(*cols, mask.width);
    extendOverEmptyCells(*rows, mask.height);
    if (!seams.cutFiner && onePictureInTwo(mask, *cols, *rows)) {
        return squaresOrNothing();
    }
    double ceiling = confidenceCeiling(img, mask, *cols, *rows, seams.seamed);
    settleSingleAxis(*cols, *rows, mask.width);
    settleSingleAxis(*rows, *cols, mask.height);
    HalvesNotes halves;
    const auto other = otherReadingOfAxes(mask, *cols, *rows, halves);
    // Tiles guessed in place of gapped cells leave no margin: a single cell across them spans
    // the sheet too.
    settleSingleAxis(*cols, *rows, mask.width);
    settleSingleAxis(*rows, *cols, mask.height);
    if (other || fromStrips || halves.alternating) {
        ceiling = std::min(ceiling, kUnsureConfidence);
    }
    // Gaps and margins wider along one axis than the other's, which fit the sheet as one layout
    // all round: bands of background inside the cells, never for sure (so too where the other
    // axis is a single cell, whose margin is the gaps' width as well).
    std::optional<GridParams> bandsAsGaps;
    if (!other) {
        if (const auto laidOut = oneLayoutBothWays(*cols, *rows, mask.width, mask.height)) {
            bandsAsGaps = gridOfAxes(*cols, *rows);
            std::tie(*cols, *rows) = *laidOut;
            ceiling = std::min(ceiling, kUnsureConfidence);
        } else if (const auto allRound = oneMarginAllRound(*cols, *rows, mask.width, mask.height)) {
            bandsAsGaps = gridOfAxes(*cols, *rows);
            std::tie(*cols, *rows) = *allRound;
            ceiling = std::min(ceiling, kUnsureConfidence);
        }
    }
    PixelGridGuess guess;
    guess.grid = gridOfAxes(*cols, *rows);
    guess.otherReading = other         ? std::optional(gridOfAxes(other->first, other->second))
                         : bandsAsGaps ? bandsAsGaps
                                       : otherReading(mask, guess.grid);
    // Small sprites a few pixels off from tile to tile: the round tiles around them, offering
    // the gapped cells.
    if (!other && !guess.otherReading) {
        if (const auto tiles = tilesAroundDriftingCells(mask, guess.grid)) {
            guess.otherReading = guess.grid;
            guess.grid = *tiles;
            ceiling = std::min(ceiling, kUnsureConfidence);
        }
    }
    // Cells that leave a band of background at one end of the sheet may as well take it in.
    if (!guess.otherReading) {
        guess.otherReading = cellsOverTheBands(mask, guess.grid);
    }
    // Room left for more cells than the content shows may hold frames too faint to see.
    if (!guess.otherReading) {
        guess.otherReading = cellsIntoTheRoomLeft(guess.grid, mask);
    }
    // Padding alike on both sides of every tile is a layout of smaller cells with margins alike
    // at both ends: the pixels cannot tell which, though the cells' sizes may make the guess
    // likelier. (Where they make the other likelier, the tiles still are more often than not.)
    if (!other && guess.otherReading &&
        likelierReading(guess.grid, *guess.otherReading, mask.width, mask.height) !=
            LikelierReading::Grid) {
        ceiling = std::min(ceiling, kUnsureConfidence);
    }
    if (mayBeStackedTiles(guess.grid) || tinyCells(guess.grid) || cols->openEdges ||
        rows->openEdges || unbrokenPicture(mask, *cols, *rows) ||
        halvesOfTheSheetOnly(mask, *cols, *rows) || mixedCells(mask, *cols, *rows)) {
        ceiling = std::min(ceiling, kUnsureConfidence);
    }
    guess.confidence = gridConfidence(mask, *cols, *rows, seams.cutFiner, ceiling);
    if (guess.confidence < kMinConfidence) {
        if (auto single = withChanceCellsDropped(mask, *cols, *rows, seams.cutFiner)) {
            return single;
        }
        if (auto squares = squaresOrNothing()) {
            return squares;
        }
        // Whole figures, likelier than their halves, may still show too little of a grid where
        // the halves show enough: the halves, offering the figures.
        if (!other || !halves.halves) {
            return std::nullopt;
        }
        guess.confidence =
            gridConfidence(mask, other->first, other->second, seams.cutFiner, ceiling);
        if (guess.confidence < kMinConfidence) {
            return std::nullopt;
        }
        std::swap(guess.grid, *guess.otherReading);
    }
    // Tiles are square far more often than not: the squares the long cells' content spans are
    // guessed, the long cells offered.
    if (mayBeStackedTiles(guess.grid)) {
        if (const auto squares = stackedSquares(mask, guess.grid)) {
            guess.otherReading = guess.grid;
            guess.grid = *squares;
        }
    }
    return guess;
}

/// Lines of one colour across a sheet shorter than this are as likely the strokes of small
/// pictures in a single row (or column), such as the letters of a font, as drawn grid lines.
constexpr int kShortestGridLine = 16;

/// The mask without the lines across it that are too short to be taken for grid lines.
void dropShortLines(ContentMask& mask) {
    if (mask.height < kShortestGridLine) {
        std::fill(mask.lineColumns.begin(), mask.lineColumns.end(), std::uint8_t{0});
    }
    if (mask.width < kShortestGridLine) {
        std::fill(mask.lineRows.begin(), mask.lineRows.end(), std::uint8_t{0});
    }
}

/// Cells that touch each other from the sheet's corner and whose sides are a multiple of 8
/// pixels, as tiles larger than the tiles within them are.
bool coarserTiles(const GridParams& grid) {
    return grid.sheetOffsetX == 0 && grid.sheetOffsetY == 0 && grid.horizontalSpacing == 0 &&
           grid.verticalSpacing == 0 && std::fmod(grid.frameWidth, kRoundSide) == 0 &&
           std::fmod(grid.frameHeight, kRoundSide) == 0 && grid.frameWidth > kRoundSide &&
           grid.frameHeight > kRoundSide;
}

/// Whether cells from the sheet's corner, touching, cut each of the squares into whole cells.
bool cutInto(const GridParams& squares, const GridParams& cells) {
    return cells.sheetOffsetX == 0 && cells.sheetOffsetY == 0 && cells.horizontalSpacing == 0 &&
           cells.verticalSpacing == 0 && std::fmod(squares.frameWidth, cells.frameWidth) == 0 &&
           std::fmod(squares.frameHeight, cells.frameHeight) == 0;
}

/// Cells stacked across a strip of squares, as a texture's blocks show them: off the squares'
/// lines, or a side of them no longer than an eighth of the squares'.
bool blocksAcrossAStrip(const GridParams& cells, const GridParams& squares) {
    const bool across = squares.columns > 1 ? cells.rows > 1 : cells.columns > 1;
    return across &&
           (!cutInto(squares, cells) ||
            std::min(cells.frameWidth, cells.frameHeight) * kRoundSide <= squares.frameWidth);
}

/// Cells that touch each other from the sheet's edge and stop short of its far edge by a whole
/// number of cells: the sheet was laid out for those cells too, left empty, as sheets whose
/// last frames are blank are. The count along that axis reaches the far edge.
void countEmptyCellsToTheEdge(GridParams& grid, int width, int height) {
    for (auto [count, size, offset, spacing, n] :
         {std::tuple(&grid.columns, grid.frameWidth, grid.sheetOffsetX, grid.horizontalSpacing,
                     width),
          std::tuple(&grid.rows, grid.frameHeight, grid.sheetOffsetY, grid.verticalSpacing,
                     height)}) {
        if (*count < 2 || offset != 0 || spacing != 0 || size < 1 || std::fmod(n, size) != 0) {
            continue;
        }
        *count = std::max(*count, static_cast<std::int64_t>(n / size));
    }
}

std::optional<PixelGridGuess> guessEveryReading(const QImage& img, const ContentMask& mask);

} // namespace

std::optional<PixelGridGuess> guessGridFromPixels(const QImage& image) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return std::nullopt;
    }
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    ContentMask mask = contentMask(img);
    dropShortLines(mask);
    auto guess = guessEveryReading(img, mask);
    if (!guess) {
        return guess;
    }
    countEmptyCellsToTheEdge(guess->grid, image.width(), image.height());
    // Counted to the edge, the guess may be what was offered.
    if (guess->otherReading == guess->grid) {
        guess->otherReading.reset();
    }
    // An unsure guess offers the sheet laid out with one margin all round and gaps as wide,
    // where the pixels fit it, rather than another reading that is no such layout.
    if (guess->confidence <= kUnsureConfidence) {
        if (auto laidOut = laidOutOtherReading(mask, guess->grid, guess->otherReading)) {
            guess->otherReading = laidOut;
        }
    }
    return guess;
}

namespace {

/// The grid the ARGB32 sheet img shows, mask taken from it.
std::optional<PixelGridGuess> guessEveryReading(const QImage& img, const ContentMask& mask) {
    auto guess = guessFromMask(img, mask);
    // Transparent cells between margins and gaps of one flat colour: that colour parts them,
    // where the transparent pixels show no grid, an unsure one, or one of a single cell along an
    // axis (the lines of that colour along it hidden by the pictures beside them): the surer
    // guess, or with as sure guesses the one of more cells.
    if (!guess || guess->confidence <= kUnsureConfidence || guess->grid.columns == 1 ||
        guess->grid.rows == 1) {
        if (auto keyed = keyedContentMask(img)) {
            dropShortLines(*keyed);
            auto parted = guessFromMask(img, *keyed);
            if (!guess || (parted && (parted->confidence > guess->confidence ||
                                      (parted->confidence == guess->confidence &&
                                       parted->grid.columns * parted->grid.rows >
                                           guess->grid.columns * guess->grid.rows)))) {
                guess = parted;
            }
        }
    }
    // Tiles whose pictures narrow to a point at the edges between rows, as isometric blocks
    // standing on their ground diamonds do: rows as tall as those edges show, never for sure.
    if (guess && guess->confidence <= kUnsureConfidence) {
        if (const auto pointed = rowsOfPointedPictures(mask, guess->grid)) {
            return PixelGridGuess{*pointed, kPointedConfidence, guess->grid};
        }
    }
    // Tiles that join seamlessly show no background between them, only edges along their
    // borders: where the pixels show no surer grid, those tiles, never for sure. Cells a multiple
    // of them that touch each other are no surer: the edges show the smaller tiles' borders too.
    if (!guess || guess->confidence < kUnsureConfidence ||
        (guess->confidence <= kUnsureConfidence && coarserTiles(guess->grid))) {
        if (const auto tiles = joinedTiles(img, mask);
            tiles && (!guess || guess->grid != tiles->grid)) {
            // A strip of squares painted in blocks: the squares, offering the blocks.
            if (const auto strip = squaresAlongAStrip(img, mask);
                strip && blocksAcrossAStrip(tiles->grid, *strip)) {
                return PixelGridGuess{*strip, kStripConfidence, tiles->grid};
            }
            const double share = std::clamp(
                (tiles->lift - kJoinedTilesLift) / (kSureLift - kJoinedTilesLift), 0.0, 1.0);
            return PixelGridGuess{tiles->grid,
                                  kMinConfidence + share * (kUnsureConfidence - kMinConfidence),
                                  guess ? std::optional(guess->grid) : std::nullopt};
        }
    }
    // A strip of round squares each parted from the next by background: the squares, rather
    // than other cells the pixels fit without being sure of them, unless those cut the squares
    // finer.
    if (guess && guess->confidence <= kUnsureConfidence) {
        if (const auto strip = partedSquaresAlongAStrip(mask);
            strip && *strip != guess->grid && !cutInto(*strip, guess->grid)) {
            return PixelGridGuess{*strip, kSquaresConfidence, guess->grid};
        }
    }
    // Tiles in a strip, some left empty, whose pieces all start and end on multiples of one
    // length: those cells, rather than larger ones that each hold a different share of them.
    if (!guess || guess->confidence <= kUnsureConfidence) {
        if (const auto cells = cellsOfAlignedPieces(mask);
            cells && (!guess || *cells != guess->grid)) {
            return PixelGridGuess{*cells, kUnsureConfidence,
                                  guess ? std::optional(guess->grid) : std::nullopt};
        }
    }
    // A strip of squares shows frames by its shape alone, as animated textures are laid out,
    // rather than cells a texture's blocks show as well.
    if (!guess || guess->confidence < kFairlyUnsure) {
        if (const auto strip = squaresAlongAStrip(img, mask);
            strip && (!guess || blocksAcrossAStrip(guess->grid, *strip))) {
            return PixelGridGuess{*strip, kStripConfidence,
                                  guess ? std::optional(guess->grid) : std::nullopt};
        }
    }
    // Sprites one to a round tile keep off the lines between the tiles, which no gaps show.
    if (!guess) {
        if (const auto atlas = atlasTiles(mask)) {
            return PixelGridGuess{*atlas, kAtlasConfidence, std::nullopt};
        }
    }
    return guess;
}

/// "C x R cells of WxH, offset X,Y, spacing X,Y".
QString cellsText(const GridParams& grid) {
    return withGridNumbers(QStringLiteral("%1 x %2 cells of %3x%4, offset %5,%6, spacing %7,%8"),
                           grid);
}

} // namespace

QString pixelGridMessage(const PixelGridGuess& guess) {
    QString text = QStringLiteral("Detected from pixels: ") + cellsText(guess.grid) +
                   QStringLiteral(" (confidence %1 %)")
                       .arg(static_cast<int>(std::lround(guess.confidence * 100)));
    if (guess.otherReading) {
        text +=
            QStringLiteral(". It may also be ") + cellsText(*guess.otherReading) + QLatin1Char('.');
    }
    return text;
}

QString otherReadingAppliedMessage(const GridParams& grid) {
    return QStringLiteral("Applied the other reading: ") + cellsText(grid);
}

} // namespace tavrel
