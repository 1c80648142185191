/*
 * Tests three things: the size a sheet is drawn at, the zoom and pan arithmetic, and the modal
 * full-screen view. The view is built over a 1600x1200 image, parented to a 900x700 window and set
 * to delete itself on close. A QPointer tracks it, so teardown only closes a view that still
 * exists.
 */
#include "model/frame_grid.h"
#include "ui/common/sheet_zoom_view.h"
#include "ui/common/sprite_sheet_canvas.h"
#include "ui/common/zoom_pan_math.h"
#include "ui/sprite_sheet_tester/full_screen_sheet_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace tavrel {
namespace {

// Each case fits inside 800x600 keeping its aspect ratio and never grows. 1600x1200 halves to
// 800x600, 400x1200 is bound by height to 200x600, 2000x100 is bound by width to 800x40, and
// 100x100 stays as it is.
TEST(SpriteSheetCanvasSize, ShrinksToFitButNeverEnlarges) {
    const struct {
        QSizeF image;
        QSizeF shown;
    } cases[] = {
        {{1600, 1200}, {800, 600}}, {{100, 100}, {100, 100}}, {{800, 600}, {800, 600}},
        {{400, 1200}, {200, 600}},  {{2000, 100}, {800, 40}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitSheetSize(c.image), c.shown) << c.image.width() << "x" << c.image.height();
    }
    QImage image(1600, 1200, QImage::Format_ARGB32);
    // With an image the canvas takes the fitted size even though 1000 is passed. With no image and
    // no frames it is 1000 x 300 here.
    EXPECT_EQ(SpriteSheetCanvas(image, calculateFrames(GridParams{})).size(1000), QSizeF(800, 600));
    EXPECT_EQ(SpriteSheetCanvas(QImage(), nullptr).size(1000), QSizeF(1000, 300));
}

TEST(ZoomPanMath, WheelMovesZoomExponentially) {
    // For these deltas the factor is exp(-delta / 200): 200 gives e^-1, -200 gives e, and 0 gives
    // 1.
    EXPECT_DOUBLE_EQ(wheelZoomFactor(200), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(wheelZoomFactor(-200), std::exp(1.0));
    EXPECT_DOUBLE_EQ(wheelZoomFactor(0), 1.0);
}

TEST(ZoomPanMath, ZoomKeepsThePointUnderThePointer) {
    const QSizeF viewport(800, 600);
    const QPointF pointer(300, 200);
    const ZoomPan start{1.5, QPointF(-100, -50)};
    // The content point under the pointer: (300 + 100) / 1.5 and (200 + 50) / 1.5.
    const QPointF before = (pointer - start.offset) / start.scale;
    const ZoomPan zoomed = zoomAround(start, pointer, 2.0, viewport);
    EXPECT_DOUBLE_EQ(zoomed.scale, 3.0);
    const QPointF after = (pointer - zoomed.offset) / zoomed.scale;
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);
}

TEST(ZoomPanMath, ZoomStaysWithinLimitsAndTheAreaWithinRange) {
    const QSizeF viewport(800, 600);
    ZoomPan view;
    // Fifty steps of 1.5 pass the upper limit, so the scale ends clamped at kMaxZoom.
    for (int i = 0; i < 50; ++i) {
        view = zoomAround(view, QPointF(10, 10), 1.5, viewport);
    }
    EXPECT_DOUBLE_EQ(view.scale, kMaxZoom);
    // Zoomed in, the viewport stays inside the area.
    EXPECT_LE(view.offset.x(), 0);
    // The content is 800 * scale wide, so offsets between 800 - 800 * scale and 0 keep it covering
    // the viewport.
    EXPECT_GE(view.offset.x(), 800 - 800 * kMaxZoom);
    for (int i = 0; i < 50; ++i) {
        view = zoomAround(view, QPointF(790, 590), 0.5, viewport);
    }
    EXPECT_DOUBLE_EQ(view.scale, kMinZoom);
    // Zoomed out, the area stays inside the viewport.
    EXPECT_GE(view.offset.x(), 0);
    EXPECT_LE(view.offset.x() + 800 * kMinZoom, 800);

    // At zoom 1 the area fills the viewport: nothing to pan.
    EXPECT_EQ(panBy(ZoomPan{}, QPointF(40, -30), viewport), ZoomPan{});
    const ZoomPan panned = panBy(ZoomPan{2.0, QPointF(-100, -100)}, QPointF(40, 500), viewport);
    // (-100,-100) plus (40,500) gives (-60,400). At scale 2 the allowed range on each axis runs
    // from -800 or -600 up to 0, so y clamps to 0 and x stays at -60.
    EXPECT_EQ(panned.offset, QPointF(-60, 0));
    // A nonsense factor changes nothing.
    EXPECT_EQ(zoomAround(panned, QPointF(1, 1), std::nan(""), viewport), panned);
}

class FullScreenSheetViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QImage image(1600, 1200, QImage::Format_ARGB32);
        image.fill(0xFF336699);
        view = new FullScreenSheetView(image, calculateFrames(GridParams{}), &window);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }
    void TearDown() override {
        // The test may already have closed the view, and with delete-on-close the QPointer can
        // then be null.
        if (view) {
            view->close();
        }
    }

    QWidget window;
    QPointer<FullScreenSheetView> view;
};

TEST_F(FullScreenSheetViewTest, CoversTheWindowAndIsModal) {
    EXPECT_TRUE(view->isModal());
    EXPECT_EQ(view->size(), window.size());
    // The 1600x1200 image fits to 800x600, as in the canvas size cases.
    EXPECT_EQ(view->zoomView()->canvasSize(), QSizeF(800, 600));
    QToolButton* close = view->closeButton();
    const QRect button(close->mapTo(view.data(), QPoint(0, 0)), close->size());
    // right() is inclusive, hence width - 1: the button sits 16 pixels in from the right edge and
    // 16 from the top.
    EXPECT_EQ(view->width() - 1 - button.right(), 16);
    EXPECT_EQ(button.top(), 16);
}

TEST_F(FullScreenSheetViewTest, WheelUpZoomsIn) {
    SheetZoomView* zoom = view->zoomView();
    const QPointF at(200, 150);
    // An angle delta of +120 vertically is one notch of the wheel turned up.
    QWheelEvent up(at, zoom->mapToGlobal(at), QPoint(0, 0), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(zoom, &up);
    EXPECT_GT(zoom->zoomPan().scale, 1.0);
}

TEST_F(FullScreenSheetViewTest, EscapeCloses) {
    QTest::keyClick(view.data(), Qt::Key_Escape);
    // Delete-on-close may already have destroyed the view, or it may only be hidden; either counts
    // as closed.
    EXPECT_TRUE(view.isNull() || !view->isVisible());
}

TEST_F(FullScreenSheetViewTest, CloseButtonCloses) {
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(view.isNull() || !view->isVisible());
}

} // namespace
} // namespace tavrel
