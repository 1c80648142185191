#pragma once

#include <QImage>

#include <vector>

namespace tavrel {

/// Square frames along a strip, found by their seams: frames that join smoothly (a wave rolling
/// along, a liquid surface) leave no background between them, yet the colour still steps where
/// one frame ends and the next begins, all across the strip. img is the ARGB32 sheet, alongX
/// whether the strip runs along its rows, profile the seam profile along it (see seamProfile);
/// the side of a square is the strip's width across. Gives how many squares the strip holds
/// when its length is a whole number, at least two, of them and the seams between them stand
/// out: on average and at most seams one by one they step at least minStrength times the mean
/// step along the strip, across more of the lines than the boundaries beside them do. 0
/// otherwise: a picture that happens to be a few times as long as it is wide has an edge at such
/// a place by chance, and then along a few of its lines only.
int squareStripCells(const QImage& img, bool alongX, const std::vector<double>& profile,
                     double minStrength);

} // namespace tavrel
