#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

#include <QImage>

namespace tavrel {

/// The most confidence a guess of cols and rows may get: less than full where the pixels cannot
/// show the cells' edges (cells found by their seams, a single cell that may hide touching cells,
/// padding that may as well be margin or cell, gaps only a fold shows). Judged before a single
/// cell along an axis is stretched over the whole sheet; img is the ARGB32 sheet mask was taken
/// from.
double confidenceCeiling(const QImage& img, const ContentMask& mask, const AxisGuess& cols,
                         const AxisGuess& rows, bool seamed);

/// How sure the guess of cols and rows is, from 0 up to ceiling: how well the cells repeat, how
/// alike neighbouring cells look, whether each cell holds one picture and how many of them hold
/// anything; full where grid lines are drawn between all cells. cutFiner: clear seams cut the
/// cells, which shows them whatever they hold.
double gridConfidence(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                      bool cutFiner, double ceiling);

} // namespace tavrel
