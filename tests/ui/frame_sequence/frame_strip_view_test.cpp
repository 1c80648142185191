#include "model/frame_grid.h"
#include "ui/frame_sequence/frame_strip_view.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(FrameStripView, PaintsOnlyTheTilesInSightOfManyCells) {
    QImage image(4096, 4096, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    GridParams grid;
    grid.frameWidth = 16;
    grid.frameHeight = 16;
    grid.columns = 256;
    grid.rows = 256;
    FrameStripView strip;
    strip.resize(800, 200);
    strip.setCells(image, calculateFrames(grid));
    const std::set<std::int64_t> selected{1, 65535};
    strip.setSelection(&selected);

    strip.viewport()->grab();
    EXPECT_EQ(strip.lastPaintedTiles(), 8) << "800 px show tiles 0 to 7";

    // One screen further: still only the tiles in sight.
    QScrollBar* bar = strip.horizontalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
    strip.viewport()->grab();
    EXPECT_LE(strip.lastPaintedTiles(), 9);
    EXPECT_EQ(strip.tileAt(QPoint(10, 50)), 800 / FrameStripView::kTilePitch);

    // The last tile can be reached and hit.
    strip.scrollToTile(65535);
    const QRect last = strip.tileRect(65535);
    EXPECT_LE(last.right(), strip.viewport()->width());
    EXPECT_EQ(strip.tileAt(last.center()), 65535);
    EXPECT_EQ(strip.tileAt(QPoint(last.right() + 4, 50)), -1) << "the gap after a tile";
}

TEST(FrameStripView, WheelScrollsSideways) {
    FrameStripView strip;
    strip.resize(400, 200);
    strip.setCells(QImage(), calculateFrames(GridParams{}));
    QScrollBar* bar = strip.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(strip.viewport(), &down);
    EXPECT_EQ(bar->value(), FrameStripView::kTilePitch) << "one notch: one tile";
    QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(strip.viewport(), &up);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
} // namespace tavrel
