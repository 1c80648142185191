#pragma once

// Sheets of figures that leave a band of background inside every cell, as short sprites drawn
// into taller cells do: a band along the bottom, along the top (figures standing on the cell's
// bottom), along both, or figures of different heights standing on the bottom, for the grid
// guess tests.

#include "model/frame_grid.h"

#include <QImage>

#include <string>

namespace tavrel::test {

enum class Band {
    Bottom, // figures hang from near the cell's top, background below them
    Top,    // figures stand on the cell's bottom, background above them
    Both,   // figures in the middle, background above and below them
    Ragged, // figures of different heights standing on the cell's bottom
};

enum class BandGround { Transparent, Keyed /* flat magenta */, Dark /* opaque near-black */ };

/// Cells of w x h, columns x rows, with spacing between them and as wide a margin all round.
GridParams evenlyLaidOut(int w, int h, int columns, int rows, int spacing);

/// An empty sheet for grid, filled with the ground's colour.
QImage emptySheet(const GridParams& grid, BandGround ground);

struct BandedFigures {
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
    Band band;
    int bandHeight; // the background band's height (for Ragged, that of the shortest figure)
    int spacing;    // background between the cells, and their margin
    BandGround ground;
};

/// Draws the sheet: frame i is a figure (a head, a body and two striding legs) whose body spans
/// its cell's width in every other frame.
QImage drawBandedFigures(const BandedFigures& s);

/// The grid the sheet was drawn with.
GridParams gridOf(const BandedFigures& s);

/// "32x48, 4 x 2, band bottom 12, spacing 2, keyed".
std::string nameOf(const BandedFigures& s);

} // namespace tavrel::test
