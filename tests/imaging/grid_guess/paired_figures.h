#pragma once

// Sheets of figures drawn in two parts either side of an empty stripe down their middle, as
// sprite artists draw them: a climber seen from behind, a figure with its legs apart, a pair of
// wings, two fists, for the grid guess tests.

#include "model/frame_grid.h"

#include <QImage>

#include <string>

namespace tavrel::test {

enum class FigureKind {
    Climber, // arms and legs that alternate: every other frame is the one before it mirrored
    Strider, // legs apart, striding on the spot, the two sides unlike
    Wings,   // a pair of wings flapping, the two sides each other's mirror image
    Fists,   // two fists and forearms punching in turn
};

enum class FigureBackground { Transparent, Keyed /* one flat opaque colour */ };

struct PairedFigures {
    FigureKind kind;
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
    int stripe;  // width of the empty stripe down each figure's middle
    int pad;     // background between a figure and its cell's left and right sides
    int padTop;  // background between a figure and its cell's top and bottom
    int offset;  // margin around the cells
    int spacing; // background between the cells
    FigureBackground background;
    bool turned; // the sheet turned a quarter: the two parts one above the other
};

/// Draws the sheet: frame i of the figure centred in every cell, row by row.
QImage drawPairedFigures(const PairedFigures& s);

/// The grid the sheet was drawn with.
GridParams gridOf(const PairedFigures& s);

/// "climber 32x48, 4 x 2, stripe 2, pad 1/0, offset 0, spacing 0, keyed, turned".
std::string nameOf(const PairedFigures& s);

} // namespace tavrel::test
