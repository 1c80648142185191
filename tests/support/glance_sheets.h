#pragma once

// Small sheets whose grid a person reads at a glance, for the tests of the pixel grid guess in
// the imaging library, the window and tavrel-cli alike.

#include <QColor>
#include <QImage>
#include <QPainter>

namespace tavrel::testing {

/// Draws frame i into the w x h cell at x, y: a green disc inset by pad on every side, with a
/// hole that sits elsewhere in every frame.
inline void drawGlanceFrame(QImage& sheet, int x, int y, int w, int h, int pad, int i) {
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30 + 12 * (i % 5), 150, 60));
    p.drawEllipse(QRect(x + pad, y + pad, w - 2 * pad, h - 2 * pad));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setBrush(Qt::transparent);
    p.drawEllipse(QRect(x + w / 4 + i % 4 * w / 8, y + h / 3, w / 5, h / 5));
}

/// 136 x 84: 5 x 3 cells of 24 x 24, 4 pixels of margin and 2 between cells, the margin and the
/// gaps flat magenta around transparent cells, each holding a figure that keeps clear of the
/// cell's edges by pad pixels.
inline QImage magentaKeyedSheet(int pad = 2) {
    QImage sheet(136, 84, QImage::Format_ARGB32);
    sheet.fill(QColor(255, 0, 255));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            const int x = 4 + c * 26;
            const int y = 4 + r * 26;
            {
                QPainter p(&sheet);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.fillRect(x, y, 24, 24, Qt::transparent);
            }
            drawGlanceFrame(sheet, x, y, 24, 24, pad, r * 5 + c);
        }
    }
    return sheet;
}

/// 64 x 512 on transparent: 32 x 32 frames in two columns of 16 rows; the first column is full,
/// the second holds only its first filledInSecond frames.
inline QImage partlyFilledTwoColumnStrip(int filledInSecond = 3, int pad = 0) {
    QImage sheet(64, 512, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < (c == 0 ? 16 : filledInSecond); ++r) {
            drawGlanceFrame(sheet, c * 32, r * 32, 32, 32, pad, c * 16 + r);
        }
    }
    return sheet;
}

} // namespace tavrel::testing
