#pragma once

#include "model/frame_grid.h"

#include <QImage>
#include <QString>

#include <optional>

namespace tavrel {

/// A grid read from a sheet's pixels, with how sure the guess is (0..1).
struct PixelGridGuess {
    GridParams grid;
    double confidence = 0.0;
    /// The other grid the same pixels show, where they cannot tell padded cells from smaller
    /// cells with wider gaps, one row of tall cells from several rows, halves from whole frames;
    /// on an unsure guess, the sheet laid out with one margin all round and gaps as wide where
    /// the pixels fit it, or the cells filling the room the guess leaves.
    std::optional<GridParams> otherReading;
};

/// Guesses all eight grid numbers from the pixels: the background is the transparent pixels, or
/// else the colour that dominates the border (within a tolerance for JPEG noise). Grid lines
/// drawn in one colour between the cells give the grid outright; otherwise evenly spaced runs of
/// background, the pitch at which the empty lines of sparse sprites fold into one gap, or the
/// repetition of the content along each axis, give the cell pitch, the columns and rows that
/// stay background in every cell the spacing, and where the first cell starts the offset. Where
/// the pixels cannot show a cell's edges (padding that may as well be margin, touching cells
/// that leave part of the sheet over, only two unlike cells) the confidence stays at or below
/// 0.75; so do tiles that join seamlessly, read from the edges that keep to their borders, and a
/// single row of cells more than twice as tall as wide (or a column of cells more than twice as
/// wide as tall), which may hold such tiles stacked: where their content spans a whole number of
/// squares, the squares are guessed and the long cells offered. A strip of three or more round
/// squares, each parted from the next by background, is guessed at 0.5 over unsure cells that do
/// not cut the squares finer. Where nothing else shows, a strip of at least three squares is
/// taken for frames by its shape alone, at 0.45, and round tiles from the corner whose borders
/// the sprites keep off, as in an atlas of items, at 0.5. Figures that leave a band of background
/// in their cells (margins unlike at the sheet's two ends, or wider than the other axis's), and
/// touching cells that leave room for more where frames may have faded out, are never sure;
/// where gaps and margins wider along one axis than the other's fit the sheet as one layout all
/// round, that layout is guessed, never for sure; rows of isometric pictures that end in the tips
/// of their diamonds are read from those tips where nothing surer shows, at 0.6. Touching cells
/// from the sheet's corner that stop whole cells short of its far edge are counted to it, the
/// last ones left blank. Gives nothing for an empty image, a single picture or a sheet without a
/// regular grid.
std::optional<PixelGridGuess> guessGridFromPixels(const QImage& image);

/// "Detected from pixels: C x R cells of WxH, offset X,Y, spacing X,Y (confidence N %)", and
/// with another reading ". It may also be C x R cells of WxH, offset X,Y, spacing X,Y."
QString pixelGridMessage(const PixelGridGuess& guess);
/// "Applied the other reading: C x R cells of WxH, offset X,Y, spacing X,Y".
QString otherReadingAppliedMessage(const GridParams& grid);
inline const QString kUseOtherReadingLabel = QStringLiteral("Use Other Reading");
inline const QString kPixelGridFailedMessage =
    QStringLiteral("No grid found in the pixels. Please set it manually.");

} // namespace tavrel
