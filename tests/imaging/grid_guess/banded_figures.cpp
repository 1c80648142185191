/*
 * Paints test sheets of figures that leave a band of background inside each cell, and builds the
 * grid, empty sheet and name that go with each sheet. drawBandedFigures places each cell one
 * spacing in from the margin and asks figureSpan for the rows its figure may use. It then draws a
 * head, a body and two legs inside that span. emptySheet and gridOf both go through evenlyLaidOut,
 * so the sheet's size and the grid the tests compare against come from the same numbers.
 */
#include "banded_figures.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace tavrel::test {

namespace {

/// The figure's top and bottom inside its cell (bottom exclusive) for frame i.
std::pair<int, int> figureSpan(const BandedFigures& s, int i) {
    switch (s.band) {
    case Band::Bottom:
        return {0, s.cellHeight - s.bandHeight};
    case Band::Top:
        return {s.bandHeight, s.cellHeight};
    // Both splits the band, and the odd pixel goes below: a band of 13 leaves 6 rows above the
    // figure and 7 below.
    case Band::Both: {
        const int top = s.bandHeight / 2;
        return {top, s.cellHeight - (s.bandHeight - top)};
    }
    case Band::Ragged:
        break;
    }
    // From the shortest figure up to one that nearly fills the cell, in no order.
    const int shortest = s.cellHeight - s.bandHeight;
    // Ragged: room is bandHeight - 1, so even the tallest figure starts one row below the cell's
    // top. The hash picks a step k from 0 to 4 for each frame, and grow is room * k / 4. With a
    // 48-pixel cell and a band of 16, room is 15, k = 2 gives grow 7, and the span runs from 9 to
    // 48.
    const int room = std::max(0, s.cellHeight - 1 - shortest);
    const int grow =
        room * static_cast<int>((static_cast<unsigned>(i + 3) * 2654435761U >> 16) % 5) / 4;
    return {s.cellHeight - shortest - grow, s.cellHeight};
}

} // namespace

QImage drawBandedFigures(const BandedFigures& s) {
    QImage sheet = emptySheet(gridOf(s), s.ground);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const int i = r * s.columns + c;
            const int x0 = s.spacing + c * (s.cellWidth + s.spacing);
            const int y0 = s.spacing + r * (s.cellHeight + s.spacing);
            const auto [top, bottom] = figureSpan(s, i);
            const int tall = bottom - top;
            const int side = std::max(1, s.cellWidth / 16);
            const int sway = i % 3 - 1;
            // The head, a third of the figure's width, on top.
            const int head = std::max(3, std::min(tall / 4, s.cellWidth / 3));
            p.setBrush(QColor(220, 170, 120));
            p.drawEllipse(QRect(x0 + (s.cellWidth - head) / 2 + sway, y0 + top, head, head));
            // The body, as wide as the cell in every other frame (so that the cells' sides
            // show), a pixel or two narrower and swaying in the others.
            const int bodyTop = top + head;
            const int legs = std::max(2, tall / 4);
            const int bodyHeight = std::max(1, tall - head - legs);
            // Odd frames pull the body in by side, plus one more pixel when sway is 0, so the
            // bodies of neighbouring frames differ in width.
            const int inset = i % 2 == 0 ? 0 : side + (sway + 1) % 2;
            p.setBrush(QColor(60 + 20 * (i % 4), 90, 170));
            p.drawRect(x0 + inset, y0 + bodyTop, s.cellWidth - 2 * inset, bodyHeight);
            // Two legs striding down to the figure's bottom.
            const int legWidth = std::max(2, s.cellWidth / 8);
            const int stride = (i % 4) * s.cellWidth / 16;
            p.setBrush(QColor(110, 70, 40));
            p.drawRect(x0 + s.cellWidth / 4 - stride / 2, y0 + bodyTop + bodyHeight, legWidth,
                       legs);
            p.drawRect(x0 + 3 * s.cellWidth / 4 - legWidth + stride / 2, y0 + bodyTop + bodyHeight,
                       legWidth, legs);
        }
    }
    return sheet;
}

// One spacing serves as both margin and gap, which matches the x0 and y0 that drawBandedFigures
// uses.
GridParams evenlyLaidOut(int w, int h, int columns, int rows, int spacing) {
    const double gap = spacing;
    return {double(w), double(h), gap, gap, gap, gap, columns, rows};
}

QImage emptySheet(const GridParams& grid, BandGround ground) {
    // A margin on both sides, plus the cells, plus the gaps between them: 4 columns of 32 with
    // spacing 2 give 4 + 128 + 6 = 138.
    const auto length = [](double offset, double size, double spacing, std::int64_t count) {
        return static_cast<int>(2 * offset + count * size + (count - 1) * spacing);
    };
    QImage sheet(length(grid.sheetOffsetX, grid.frameWidth, grid.horizontalSpacing, grid.columns),
                 length(grid.sheetOffsetY, grid.frameHeight, grid.verticalSpacing, grid.rows),
                 QImage::Format_ARGB32);
    sheet.fill(ground == BandGround::Transparent ? qRgba(0, 0, 0, 0)
               : ground == BandGround::Keyed     ? qRgb(255, 0, 255)
                                                 : qRgb(14, 12, 20));
    return sheet;
}

GridParams gridOf(const BandedFigures& s) {
    return evenlyLaidOut(s.cellWidth, s.cellHeight, s.columns, s.rows, s.spacing);
}

std::string nameOf(const BandedFigures& s) {
    // These arrays are indexed by the enums' values, so their order must follow that of Band and
    // BandGround.
    const char* bands[] = {"bottom", "top", "both", "ragged"};
    const char* grounds[] = {"transparent", "keyed", "dark"};
    return std::to_string(s.cellWidth) + "x" + std::to_string(s.cellHeight) + ", " +
           std::to_string(s.columns) + " x " + std::to_string(s.rows) + ", band " +
           bands[static_cast<int>(s.band)] + " " + std::to_string(s.bandHeight) + ", spacing " +
           std::to_string(s.spacing) + ", " + grounds[static_cast<int>(s.ground)];
}

} // namespace tavrel::test
