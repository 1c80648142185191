/*
 * Draws the test sheets from a SheetLayout. It sizes the image from the offset, the cells, the
 * spacings and the trailing margins, then fills the background. It then draws one picture per
 * frame into each cell: an ellipse with a moving hole, or for Scattered a small diamond placed
 * somewhere in the cell. For Jpeg it round-trips the result through JPEG encoding. gridOf turns
 * the same layout into the GridParams the guess should find, and patternless hashes two ints into
 * 0..255.
 */
#include "sheet_layout.h"

#include <QBuffer>

#include <cmath>
#include <cstdlib>
#include <random>

namespace tavrel::test {

namespace {

// Solid sheets are filled with this magenta; Jpeg sheets, being neither Transparent nor Solid, are
// filled with white.
const QRgb kSolid = qRgb(255, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

} // namespace

QImage drawSheet(const SheetLayout& s) {
    // Spacing falls only between cells, hence columns - 1. For example, 6 columns of 48 with
    // offset 5, spacing 3 and margin 5 give 5 + 288 + 15 + 5 = 313.
    const int w =
        s.offsetX + s.columns * s.frameWidth + (s.columns - 1) * s.spacingX + s.marginRight;
    const int h = s.offsetY + s.rows * s.frameHeight + (s.rows - 1) * s.spacingY + s.marginBottom;
    QImage sheet(w, h, QImage::Format_ARGB32);
    sheet.fill(s.background == Background::Transparent ? qRgba(0, 0, 0, 0)
               : s.background == Background::Solid     ? kSolid
                                                       : kWhite);
    // For Padded sprites the inset shrinks both radii, leaving about 3 background pixels between
    // the ellipse and each cell edge.
    const int inset = s.sprite == Sprite::Padded ? 3 : 0;
    // With a fixed seed, Scattered positions repeat from run to run; only Scattered draws from it.
    std::mt19937 random(5);
    for (int r = 0; r < s.rows; ++r) {
        // The last row may hold only lastRowFrames frames, while frame numbers still count full
        // rows (r * columns + c).
        const int inRow = (r == s.rows - 1 && s.lastRowFrames > 0) ? s.lastRowFrames : s.columns;
        for (int c = 0; c < inRow; ++c) {
            const int frame = r * s.columns + c;
            const int x0 = s.offsetX + c * (s.frameWidth + s.spacingX);
            const int y0 = s.offsetY + r * (s.frameHeight + s.spacingY);
            if (s.sprite == Sprite::Scattered) {
                // The first frame sits in its cell's top left corner, the second in the bottom
                // right one, the others anywhere.
                const int bw = s.frameWidth / 4 + frame % 3 * 3;
                const int bh = s.frameHeight / 4 + frame % 4 * 2;
                const int u =
                    frame == 0   ? 0
                    : frame == 1 ? s.frameWidth - bw
                                 : std::uniform_int_distribution<int>(0, s.frameWidth - bw)(random);
                const int v =
                    frame == 0 ? 0
                    : frame == 1
                        ? s.frameHeight - bh
                        : std::uniform_int_distribution<int>(0, s.frameHeight - bh)(random);
                // A diamond reaching all four sides of its block.
                for (int y = v; y < v + bh; ++y) {
                    for (int x = u; x < u + bw; ++x) {
                        const double du = std::abs(x - u + 0.5 - bw / 2.0) / (bw / 2.0);
                        const double dv = std::abs(y - v + 0.5 - bh / 2.0) / (bh / 2.0);
                        if (du + dv <= 1.0) {
                            sheet.setPixel(x0 + x, y0 + y, qRgb(20 + 10 * (frame % 5), 160, 40));
                        }
                    }
                }
                continue;
            }
            // Radii of the ellipse; with no inset it touches all four cell edges.
            const double rw = (s.frameWidth - 2 * inset) / 2.0;
            const double rh = (s.frameHeight - 2 * inset) / 2.0;
            // The hole centre steps through 0.3, 0.4, 0.5 and 0.6 of the width every four frames.
            // Its radius is an eighth of the cell on each axis, and pixels inside it stay
            // background.
            const double holeU = s.frameWidth * (0.3 + 0.1 * (frame % 4));
            const double holeV = s.frameHeight * 0.5;
            for (int v = 0; v < s.frameHeight; ++v) {
                for (int u = 0; u < s.frameWidth; ++u) {
                    const double du = (u + 0.5 - s.frameWidth / 2.0) / rw;
                    const double dv = (v + 0.5 - s.frameHeight / 2.0) / rh;
                    const double hu = (u - holeU) / (s.frameWidth / 8.0);
                    const double hv = (v - holeV) / (s.frameHeight / 8.0);
                    if (du * du + dv * dv <= 1.0 && hu * hu + hv * hv > 1.0) {
                        sheet.setPixel(x0 + u, y0 + v, qRgba(20 + 10 * (frame % 5), 160, 40, 255));
                    }
                }
            }
        }
    }
    // The image is converted to RGB32, which drops alpha, saved at quality 85 and decoded again,
    // so the sheet returned carries compression artefacts.
    if (s.background == Background::Jpeg) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        sheet.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 85);
        QImage decoded;
        decoded.loadFromData(buffer.data(), "JPG");
        return decoded;
    }
    return sheet;
}

// Margins have no place in GridParams, so only the drawn grid is returned.
GridParams gridOf(const SheetLayout& s) {
    return {double(s.frameWidth), double(s.frameHeight), double(s.offsetX), double(s.offsetY),
            double(s.spacingX),   double(s.spacingY),    s.columns,         s.rows};
}

// The arithmetic is unsigned so its overflow wraps. Keeping the low 8 bits bounds the result to
// 0..255.
int patternless(int a, int b) {
    unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h & 0xffu);
}

} // namespace tavrel::test
