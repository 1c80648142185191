/*
 * Tests SheetPanel inside a shown 420x360 window. It covers the empty state, telling a click from
 * a drag, and repainting only when the image or frame list object changes, as counted by
 * paintCount. It also checks that big sheets paint only the cells in view via lastPaintedCells,
 * and that small sheets are enlarged by a whole factor with nearest-pixel scaling. Finally it
 * checks the checkerboard behind see-through pixels. Pictures are taken by rendering the scroll
 * area's viewport after settle lets pending paints run.
 */
#include "model/frame_grid.h"
#include "ui/sprite_sheet_tester/sheet_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractScrollArea>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace tavrel {
namespace {

QImage sheetImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(0xFF406080);
    return image;
}

class SheetPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel.resize(420, 360);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // Lets pending paints happen.
    void settle() { QTest::qWait(30); }

    // The first scroll area in the panel; its viewport is the widget that gets clicked and
    // painted.
    QWidget* viewport() const { return panel.findChild<QAbstractScrollArea*>()->viewport(); }

    SheetPanel panel;
};

TEST_F(SheetPanelTest, WithoutAnImageShowsTheEmptyStateAndIgnoresClicks) {
    panel.setSheet(QImage(), calculateFrames(GridParams{}));
    settle();
    QLabel* empty = nullptr;
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("No image loaded")) {
            empty = label;
        }
    }
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    QSignalSpy clicks(&panel, &SheetPanel::clicked);
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    // The pointing-hand cursor is set even with no image, though clicks are ignored.
    EXPECT_EQ(panel.view()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SheetPanelTest, ClickOnTheSheetAsksForTheFullScreenViewButADragDoesNot) {
    panel.setSheet(sheetImage(192, 256), calculateFrames(GridParams{}));
    settle();
    QSignalSpy clicks(&panel, &SheetPanel::clicked);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1);

    // Press and release 110 and 80 pixels apart make a drag, which must not emit clicked.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(120, 90));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SheetPanelTest, RepaintsOnlyWhenTheImageOrTheListIsAnotherObject) {
    const QImage image = sheetImage(192, 256);
    const FrameList frames = calculateFrames(GridParams{});
    panel.setSheet(image, frames);
    settle();
    const int afterFirst = panel.paintCount();
    EXPECT_GT(afterFirst, 0);
    // The default grid gives 12 frames, and all of them get painted.
    EXPECT_EQ(panel.lastPaintedCells(), 12u);

    // The same image and list again (an unrelated redraw of the sprite sheet tester).
    panel.setSheet(QImage(image), FrameList(frames));
    settle();
    EXPECT_EQ(panel.paintCount(), afterFirst);

    // The same grid recomputed is a new list.
    panel.setSheet(image, calculateFrames(GridParams{}));
    settle();
    EXPECT_GT(panel.paintCount(), afterFirst);

    const int afterList = panel.paintCount();
    // A new image with identical pixels also repaints.
    panel.setSheet(sheetImage(192, 256), frames);
    settle();
    EXPECT_GT(panel.paintCount(), afterList);
}

TEST_F(SheetPanelTest, BigSheetPaintsOnlyTheVisibleCells) {
    GridParams grid;
    grid.frameWidth = 16;
    grid.frameHeight = 16;
    grid.columns = 256;
    grid.rows = 256;
    panel.setSheet(sheetImage(4096, 4096), calculateFrames(grid));
    settle();
    const QSize visible = viewport()->size();
    // Visible cells plus one extra column and row on each side. A 400x340 viewport, for example,
    // allows (25 + 2) * (21 + 2) = 621, far below the 65536 cells in the grid.
    const std::size_t onScreen =
        static_cast<std::size_t>((visible.width() / 16 + 2) * (visible.height() / 16 + 2));
    EXPECT_GT(panel.lastPaintedCells(), 0u);
    EXPECT_LE(panel.lastPaintedCells(), onScreen + 200);
}

// Every pixel its own colour, so that a picture shows which image pixel landed where.
QImage numberedPixels(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256));
        }
    }
    return image;
}

QImage viewportPicture(QWidget* viewport) {
    QImage picture(viewport->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    viewport->render(&picture);
    return picture;
}

TEST_F(SheetPanelTest, SmallSheetsAreEnlargedByTheLargestWholeFactorThatFits) {
    for (const QSize sheet : {QSize(32, 16), QSize(128, 64), QSize(100, 150), QSize(600, 40)}) {
        SCOPED_TRACE(::testing::Message() << sheet.width() << "x" << sheet.height());
        GridParams grid;
        grid.frameWidth = sheet.width() / 2.0;
        grid.frameHeight = sheet.height();
        grid.columns = 2;
        grid.rows = 1;
        const QImage image = numberedPixels(sheet.width(), sheet.height());
        panel.setSheet(image, calculateFrames(grid));
        settle();
        const QSize room = viewport()->size();
        // The largest whole factor that fits both ways, never below 1. A 600x40 sheet in a
        // narrower view gives 0 across, which becomes 1.
        const int factor =
            std::max(1, std::min(room.width() / sheet.width(), room.height() / sheet.height()));
        EXPECT_EQ(panel.enlargement(), factor);
        EXPECT_EQ(panel.enlargementLabel()->isVisible(), factor > 1);
        if (factor > 1) {
            EXPECT_EQ(panel.enlargementLabel()->text(),
                      QStringLiteral("Shown at %1\u00D7").arg(factor));
        }
        // Each image pixel fills a factor x factor square, nearest pixel, away from the
        // outlines and the numbers.
        const QImage shown = viewportPicture(viewport());
        for (const QPoint p : {QPoint(sheet.width() / 4, sheet.height() / 2),
                               QPoint(sheet.width() - 3, sheet.height() - 3)}) {
            // Both the first and the last pixel of the factor x factor square must equal the image
            // pixel.
            for (const QPoint corner : {QPoint(0, 0), QPoint(factor - 1, factor - 1)}) {
                const QPoint at = p * factor + corner;
                // When the enlarged sheet is bigger than the view, samples outside the picture are
                // skipped.
                if (at.x() < shown.width() && at.y() < shown.height()) {
                    EXPECT_EQ(shown.pixel(at), image.pixel(p)) << p.x() << "," << p.y();
                }
            }
        }
        // The outline between the two cells follows the enlarged cells.
        const int seam = sheet.width() / 2 * factor;
        if (seam < shown.width()) {
            const QRgb onSeam = shown.pixel(seam, sheet.height() * factor / 2);
            EXPECT_NE(onSeam, image.pixel(sheet.width() / 2, sheet.height() / 2));
            EXPECT_GT(qBlue(onSeam), qRed(onSeam)) << "blue outline";
        }
    }

    // The factor follows the room the view has.
    panel.setSheet(numberedPixels(32, 16), calculateFrames(GridParams{}));
    // Halving the width leaves less room across, so the factor must drop.
    const int before = panel.enlargement();
    panel.resize(panel.width() / 2, panel.height());
    settle();
    EXPECT_LT(panel.enlargement(), before);
}

TEST_F(SheetPanelTest, SeeThroughPixelsShowACheckerboard) {
    QImage clear(64, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixel(60, 36, 0xFFFF0000);
    GridParams grid;
    // Zero columns gives no cells, so no outlines cover the checkerboard.
    grid.columns = 0; // no cells: only the sheet
    panel.setSheet(clear, calculateFrames(grid));
    settle();
    const int k = panel.enlargement();
    const QImage shown = viewportPicture(viewport());
    // Two shades, alternating in squares, behind the sheet; the opaque pixel is itself.
    const QRgb first = shown.pixel(1, 1);
    const QRgb next = shown.pixel(9, 1);
    EXPECT_NE(first, next);
    EXPECT_EQ(shown.pixel(9, 9), first);
    EXPECT_EQ(shown.pixel(1, 9), next);
    // The single opaque red pixel at 60,36 shows at 60k,36k in its own colour.
    EXPECT_EQ(shown.pixel(60 * k, 36 * k), 0xFFFF0000u);
    // Beyond the sheet the view's background stays plain.
    if (64 * k + 10 < shown.width()) {
        // Two samples right of the sheet's enlarged edge match, so no checkerboard shows there.
        EXPECT_EQ(shown.pixel(64 * k + 2, 1), shown.pixel(64 * k + 10, 1));
    }

    // An opaque sheet needs none.
    panel.setSheet(numberedPixels(64, 40), calculateFrames(grid));
    settle();
    // The top-left of the view shows the image's first pixel, not a checker shade.
    EXPECT_EQ(viewportPicture(viewport()).pixel(1, 1), numberedPixels(64, 40).pixel(0, 0));
}

} // namespace
} // namespace tavrel
