#include "imaging/frame_extractor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrel;

namespace {
// 4 x 3 sheet whose pixel (x, y) is opaque with red = x and green = y.
QImage coordinateSheet() {
    QImage sheet(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            sheet.setPixel(x, y, qRgba(x * 10, y * 10, 7, 255));
        }
    }
    return sheet;
}
} // namespace

TEST(ExtractFrameImage, SizesSamplingAndEdges) {
    const QImage sheet = coordinateSheet();
    const struct {
        FrameRect cell;
        int width, height;
        // Expected source pixel of destination (0, 0) and of the last destination pixel; -1 for
        // transparent.
        int firstX, firstY, lastX, lastY;
    } cases[] = {
        {{0, 0, 0, 1, 1, 2, 2}, 2, 2, 1, 1, 2, 2},     // inside
        {{0, 0, 0, 2, 1, 4, 3}, 4, 3, 2, 1, -1, -1},   // past the right and bottom edges
        {{0, 0, 0, -1, -1, 2, 2}, 2, 2, -1, -1, 0, 0}, // before the left and top edges
        {{0, 0, 0, 0.5, 0, 2, 1}, 2, 1, 1, 0, 2, 0},   // fractional position: nearest pixel
        {{0, 0, 0, 0.4, 0, 2, 1}, 2, 1, 0, 0, 1, 0},
        {{0, 0, 0, 0, 0, 2.9, 1.99}, 2, 1, 0, 0, 1, 0},  // fractional size is truncated
        {{0, 0, 0, 10, 10, 2, 2}, 2, 2, -1, -1, -1, -1}, // wholly outside: transparent
        {{0, 0, 0, 1, -1, 3, 5}, 3, 5, -1, -1, -1, -1},  // columns inside, rows past both ends
        {{0, 0, 0, 0, 0, 4, 3}, 4, 3, 0, 0, 3, 2},       // the whole sheet
    };
    for (const auto& c : cases) {
        const QImage out = extractFrameImage(sheet, c.cell);
        SCOPED_TRACE(c.cell.left);
        ASSERT_EQ(out.size(), QSize(c.width, c.height));
        EXPECT_EQ(out.format(), QImage::Format_ARGB32);
        const auto expect = [&](QPoint at, int sx, int sy) {
            const QRgb p = out.pixel(at);
            if (sx < 0) {
                EXPECT_EQ(qAlpha(p), 0);
            } else {
                EXPECT_EQ(p, sheet.pixel(sx, sy));
            }
        };
        expect(QPoint(0, 0), c.firstX, c.firstY);
        expect(QPoint(c.width - 1, c.height - 1), c.lastX, c.lastY);
        // Every pixel: the sheet pixel nearest its centre, transparent outside the sheet.
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int sx = int(std::floor(c.cell.left + x + 0.5));
                const int sy = int(std::floor(c.cell.top + y + 0.5));
                const bool in = sx >= 0 && sx < sheet.width() && sy >= 0 && sy < sheet.height();
                expect(QPoint(x, y), in ? sx : -1, in ? sy : -1);
            }
        }
    }
}

TEST(ExtractFrameImage, KeepsAlphaAndRefusesEmptyOrHugeCells) {
    QImage sheet(2, 1, QImage::Format_ARGB32);
    sheet.setPixel(0, 0, qRgba(200, 100, 50, 128));
    sheet.setPixel(1, 0, qRgba(1, 2, 3, 0));
    const QImage out = extractFrameImage(sheet, FrameRect{0, 0, 0, 0, 0, 2, 1});
    EXPECT_EQ(out.pixel(0, 0), qRgba(200, 100, 50, 128));
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0);

    EXPECT_TRUE(extractFrameImage(sheet, FrameRect{0, 0, 0, 0, 0, 0.9, 1}).isNull());
    EXPECT_TRUE(extractFrameImage(sheet, FrameRect{0, 0, 0, 5, 5, -4, -4}).isNull());
    EXPECT_TRUE(extractFrameImage(sheet, FrameRect{0, 0, 0, 0, 0, 1e9, 1e9}).isNull());
}
