#pragma once

// Sheets drawn to a layout of cells, for the grid guess tests.

#include "model/frame_grid.h"

#include <QImage>

namespace tavrel::test {

enum class Background { Transparent, Solid, Jpeg /* white, saved as JPEG */ };
enum class Sprite {
    Touching,  // an ellipse touching all four cell edges, with a hole that moves per frame
    Padded,    // a smaller ellipse with a background border inside each cell
    Scattered, // a small diamond of its own size somewhere in each cell, reaching each cell
               // edge in some frame only
};

struct SheetLayout {
    const char* name;
    int columns, rows, frameWidth, frameHeight;
    int offsetX, offsetY, spacingX, spacingY;
    int marginRight, marginBottom;
    Background background;
    Sprite sprite;
    int lastRowFrames; // frames in the last row; 0 for a full row
};

/// Draws the layout's sheet: frame i has an ellipse whose hole sits elsewhere in every frame.
QImage drawSheet(const SheetLayout& s);

/// The grid a layout was drawn with.
GridParams gridOf(const SheetLayout& s);

/// A number from 0 to 255 that follows no pattern, the same for the same a and b.
int patternless(int a, int b);

} // namespace tavrel::test
