/*
 * Tests the horizontal frame strip on its own: which tiles it paints, how it maps points and
 * indexes to tiles, and how it answers the wheel, the keys and a change of focus. Each test builds
 * a strip, feeds it an image and the cells from `calculateFrames`, and then drives it directly
 * with events and scroll bar values. A 256 × 256 grid gives 65 536 cells, with the last index at
 * 65535, to show that painting and hit tests cost only the tiles in view. Signals are watched with
 * `QSignalSpy` to show which inputs select cells and which only move the current tile.
 */
#include "model/frame_grid.h"
#include "ui/frame_sequence/frame_strip_view.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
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

    // Grabbing the viewport forces a paint, so `lastPaintedTiles()` reflects this view.
    strip.viewport()->grab();
    EXPECT_EQ(strip.lastPaintedTiles(), 8) << "800 px show tiles 0 to 7";

    // One screen further: still only the tiles in sight.
    QScrollBar* bar = strip.horizontalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
    strip.viewport()->grab();
    // A scrolled offset can leave one tile partly visible at each edge, so 9 is allowed here.
    EXPECT_LE(strip.lastPaintedTiles(), 9);
    EXPECT_EQ(strip.tileAt(QPoint(10, 50)), 800 / FrameStripView::kTilePitch);

    // The last tile can be reached and hit.
    strip.scrollToTile(65535);
    const QRect last = strip.tileRect(65535);
    EXPECT_LE(last.right(), strip.viewport()->width());
    EXPECT_EQ(strip.tileAt(last.center()), 65535);
    // Tiles are spaced with gaps, and a point in a gap hits no tile, which gives -1.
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
    // One notch moves the strip one tile pitch to the right, and the opposite notch moves it back
    // to 0.
    EXPECT_EQ(bar->value(), FrameStripView::kTilePitch) << "one notch: one tile";
    QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(strip.viewport(), &up);
    EXPECT_EQ(bar->value(), 0);
}

// Builds 256 × 256 = 65 536 cells of 16 px each, without an image.
FrameList manyCells() {
    GridParams grid;
    grid.frameWidth = 16;
    grid.frameHeight = 16;
    grid.columns = 256;
    grid.rows = 256;
    return calculateFrames(grid);
}

TEST(FrameStripView, KeysMoveTheCurrentTileAndKeepItWhollyInSight) {
    FrameStripView strip;
    strip.resize(500, 200);
    strip.setCells(QImage(), manyCells());
    QSignalSpy tapped(&strip, &FrameStripView::tileTapped);
    QSignalSpy extended(&strip, &FrameStripView::selectionExtended);
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&strip, key, modifiers);
        return strip.currentTile();
    };
    // A tile is wholly in sight only if both its edges lie inside the viewport.
    const auto whollyInSight = [&](std::int64_t i) {
        const QRect tile = strip.tileRect(i);
        return tile.left() >= 0 && tile.right() < strip.viewport()->width();
    };

    EXPECT_EQ(press(Qt::Key_Left), 0) << "no current tile yet: the keys start at the first";
    EXPECT_EQ(press(Qt::Key_Right), 1);
    // Tile 1 is already visible, so the strip does not scroll.
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 0) << "a tile in sight scrolls nothing";
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Right);
    }
    EXPECT_EQ(strip.currentTile(), 5);
    EXPECT_TRUE(whollyInSight(5)) << "the row follows the current tile";
    EXPECT_EQ(press(Qt::Key_End), 65535);
    EXPECT_TRUE(whollyInSight(65535));
    // Right at the last tile does not wrap around.
    EXPECT_EQ(press(Qt::Key_Right), 65535) << "the last tile stays current";
    EXPECT_EQ(press(Qt::Key_Home), 0);
    EXPECT_TRUE(whollyInSight(0));
    // Arrow keys, Home and End move the current tile only and emit no selection signals.
    EXPECT_TRUE(tapped.isEmpty()) << "moving selects nothing";
    EXPECT_TRUE(extended.isEmpty());

    press(Qt::Key_Space);
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.first().at(0).toLongLong(), 0);
    // Space emits the tile index together with a false flag.
    EXPECT_FALSE(tapped.first().at(1).toBool());
    EXPECT_EQ(press(Qt::Key_Right, Qt::ShiftModifier), 1);
    ASSERT_EQ(extended.size(), 1);
    // The extension carries the tile it reaches, 1, and then tile 0, the tile that Space last
    // toggled.
    EXPECT_EQ(extended.first(), QList<QVariant>({qint64(1), qint64(0)}));

    QSignalSpy all(&strip, &FrameStripView::selectAllRequested);
    QTest::keySequence(&strip, QKeySequence::SelectAll);
    EXPECT_EQ(all.size(), 1);
}

TEST(FrameStripView, TheCurrentTileIsMarkedOnlyWhileTheStripHasTheFocus) {
    QWidget window;
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::black); // a dark picture: the mark must still show on it
    GridParams grid;
    grid.frameWidth = 32;
    grid.frameHeight = 32;
    grid.columns = 2;
    grid.rows = 2;
    auto* strip = new FrameStripView(&window);
    strip->resize(500, 200);
    strip->setCells(image, calculateFrames(grid));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A point on the mark's light inner line, halfway down the tile's left side.
    const QRect tile = strip->tileRect(1);
    // The point is 7 px inside the left edge at mid-height, where the focus mark's inner line is
    // drawn.
    const QPoint onMark(tile.left() + 7, tile.center().y());
    const auto pixel = [&]() { return strip->viewport()->grab().toImage().pixelColor(onMark); };
    const QColor before = pixel();
    strip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(strip, Qt::Key_Right);
    ASSERT_EQ(strip->currentTile(), 1);
    EXPECT_EQ(pixel(), QColor(Qt::white));
    // The all-black image ensures that white at that point can only come from the mark.
    EXPECT_NE(before, QColor(Qt::white));
    strip->clearFocus();
    // Losing focus removes the mark, even though tile 1 stays current.
    EXPECT_EQ(pixel(), before);
}

} // namespace
} // namespace tavrel
