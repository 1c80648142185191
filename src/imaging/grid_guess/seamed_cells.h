#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

#include <QImage>

namespace tavrel {

/// What the seams between cells showed.
struct SeamedCells {
    /// Seams gave or changed the cells along an axis.
    bool seamed = false;
    /// Seams inside touching cells cut them finer.
    bool cutFiner = false;
};

/// Cells drawn edge to edge leave no background between them, but their seams may still show.
/// Where the mask gives a single cell along an axis (or, on a sheet without background, cells
/// that may only repeat the cells' colours), cells whose seams stand out take its place; square
/// frames along a strip, square cells over the whole sheet and cells a few squares of the other
/// axis long are cut at their seams, and touching cells that repeat only every few tiles at the
/// clear seams inside them. img is the ARGB32 sheet whose mask gave cols and rows.
SeamedCells findSeamedCells(const QImage& img, const ContentMask& mask, AxisGuess& cols,
                            AxisGuess& rows);

} // namespace tavrel
