#pragma once

// Sheets of sequences that grow over their frames or fade out at the end of them, as effects and
// building stages are drawn: a building put up in stages, a plant growing from a seed, a fire
// catching and dying down, a spawn effect swelling from a dot and fading, for the grid guess
// tests. The first frames hold a few pixels along the cell's bottom (or in its middle), the last
// ones faint colour near the background.

#include "banded_figures.h"
#include "model/frame_grid.h"

#include <QImage>

#include <string>

namespace tavrel::test {

enum class Growth { Building, Plant, Fire, Spawn };

struct GrowingSequence {
    Growth growth;
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
    bool rowByRow; // every row is the whole sequence; else one sequence runs through the sheet
    int spacing;   // background between the cells, and their margin
    BandGround ground;
};

/// Draws the sheet, frame by frame along the rows.
QImage drawGrowingSequence(const GrowingSequence& s);

/// The grid the sheet was drawn with.
GridParams gridOf(const GrowingSequence& s);

/// "fire 32x32, 8 x 2, row by row, spacing 2, keyed".
std::string nameOf(const GrowingSequence& s);

} // namespace tavrel::test
