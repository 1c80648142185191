/*
 * Tests AnimationPreview, which plays a list of sprite-sheet cells on a QTimer, and
 * AnimationFramePainter, which draws one cell. The preview takes its timer period from the frame
 * rate, or from per-cell durations measured against an injectable clock. When setInputs brings new
 * cells, it keeps or resets its position. The helpers build a 192x256 red sheet, the default
 * 12-cell grid and index-picked sub-lists. The painter tests check how a cell fits a box, that
 * enlarged pixels stay sharp and when a repaint is needed.
 */
#include "model/frame_grid.h"
#include "platform/fakes/fake_clock.h"
#include "ui/common/animation_frame_painter.h"
#include "ui/common/animation_preview.h"
#include "ui/common/cell_fit.h"

#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

QImage sheet(int w = 192, int h = 256) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

FrameList grid12() {
    return calculateFrames(GridParams{});
}

// Copies the picked cells in the given order into a new shared vector, leaving all untouched.
FrameList cellsOf(const FrameList& all, std::initializer_list<std::size_t> picks) {
    auto out = std::make_shared<std::vector<FrameRect>>();
    for (auto i : picks) {
        out->push_back((*all)[i]);
    }
    return out;
}

// Reads 0 both when there is no timer and when it is stopped, so callers cannot tell the two
// apart.
int period(const AnimationPreview& p) {
    return p.frameTimer() != nullptr && p.frameTimer()->isActive() ? p.frameTimer()->interval() : 0;
}

TEST(AnimationPreview, TimerPeriodFollowsTheRate) {
    // The period is 1000/fps rounded to the nearest ms: 1000/30 = 33.3 gives 33, 1000/16 = 62.5
    // gives 63 and 1000/7 = 142.9 gives 143.
    for (const auto& [fps, ms] : {std::pair{10.0, 100}, std::pair{30.0, 33}, std::pair{16.0, 63},
                                  std::pair{7.0, 143}, std::pair{2.5, 400}}) {
        AnimationPreview preview(sheet(), grid12(), fps);
        EXPECT_EQ(period(preview), ms) << fps;
    }
    AnimationPreview twoAndAHalf(sheet(), grid12(), 2.5);
    EXPECT_EQ(twoAndAHalf.rateText(), "2.5 FPS");
}

// The caption counts the 1-based place in the list being played, then names the cell's own index
// in the sheet.
TEST(AnimationPreview, CaptionsCountThePlaceInWhatPlaysAndNameTheCell) {
    const FrameList all = grid12();
    AnimationPreview whole(sheet(), all, 10);
    EXPECT_EQ(whole.captionText(), "Frame 1 of 12 · cell 0");
    EXPECT_EQ(whole.rateText(), "10.0 FPS");
    for (int i = 0; i < 11; ++i) {
        whole.advanceFrame();
    }
    EXPECT_EQ(whole.captionText(), "Frame 12 of 12 · cell 11");
    whole.advanceFrame();
    EXPECT_EQ(whole.captionText(), "Frame 1 of 12 · cell 0")
        << "the last cell is followed by the first";

    AnimationPreview sequence(sheet(), cellsOf(all, {5, 6, 7}), 10);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        seen << sequence.captionText();
        sequence.advanceFrame();
    }
    EXPECT_EQ(seen, QStringList({"Frame 1 of 3 · cell 5", "Frame 2 of 3 · cell 6",
                                 "Frame 3 of 3 · cell 7", "Frame 1 of 3 · cell 5"}));
}

// The same cell count keeps the position, a different count resets it to 0, and the timer object
// is reused.
TEST(AnimationPreview, NewInputsKeepOrResetPositionAndTimer) {
    const FrameList all = grid12();
    AnimationPreview preview(sheet(), all, 10);
    preview.advanceFrame();
    preview.advanceFrame();

    // A new rate keeps the position and runs at the new period.
    preview.setInputs(sheet(), all, 20);
    EXPECT_EQ(preview.currentFrame(), 2);
    // 1000/20 gives 50 ms.
    EXPECT_EQ(period(preview), 50);

    // 12 cells to a 4-cell sequence: back to the first.
    preview.setInputs(sheet(), cellsOf(all, {0, 1, 2, 3}), 20);
    EXPECT_EQ(preview.currentFrame(), 0);
    preview.advanceFrame();
    preview.advanceFrame();
    const QTimer* timer = preview.frameTimer();

    // Another 4-cell sequence: same position, same timer.
    preview.setInputs(sheet(), cellsOf(all, {8, 9, 10, 11}), 20);
    EXPECT_EQ(preview.currentFrame(), 2);
    EXPECT_EQ(preview.frameTimer(), timer);
    // Position 2 is the third cell of {8, 9, 10, 11}, which is cell 10.
    EXPECT_EQ(preview.captionText(), "Frame 3 of 4 · cell 10");
}

TEST(AnimationPreview, NothingToPlayShowsTheEmptyBoxOrStandsStill) {
    // Without an image the preview shows the empty box and blank texts even with cells. With no
    // cells it shows the empty box and runs no timer. A rate of 0 draws the first cell but never
    // ticks.
    AnimationPreview noImage(QImage(), grid12(), 10);
    EXPECT_TRUE(noImage.showsEmptyBox()) << "no image: \"No animation\" even with cells";
    EXPECT_EQ(noImage.captionText(), "");
    EXPECT_EQ(noImage.rateText(), "");

    AnimationPreview noCells(sheet(), std::make_shared<std::vector<FrameRect>>(), 10);
    EXPECT_TRUE(noCells.showsEmptyBox());
    EXPECT_EQ(period(noCells), 0);

    AnimationPreview stopped(sheet(), grid12(), 0);
    EXPECT_FALSE(stopped.showsEmptyBox());
    EXPECT_EQ(period(stopped), 0) << "a rate of 0 runs no timer";
    EXPECT_EQ(stopped.captionText(), "Frame 1 of 12 · cell 0");
}

TEST(AnimationFramePainter, CellIsCentredAtTheLargestScaleThatFits) {
    // A 32x64 cell in 200x200 scales by min(200/32, 200/64) = 3.125 to 100x200, centred at x =
    // (200-100)/2 = 50. A zero-width cell gives an empty rect.
    EXPECT_EQ(fittedCellRect(QSizeF(200, 200), 32, 64), QRectF(50, 0, 100, 200));
    EXPECT_EQ(fittedCellRect(QSizeF(200, 200), 16, 16), QRectF(0, 0, 200, 200));
    EXPECT_TRUE(fittedCellRect(QSizeF(200, 200), 0, 16).isEmpty());
}

TEST(AnimationFramePainter, EnlargedPixelArtStaysBlocky) {
    // A 2 x 2 cell of four colours drawn into 200 x 200: four solid 100 x 100 blocks.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    FrameRect cell;
    cell.cellWidth = 2;
    cell.cellHeight = 2;
    QImage target(200, 200, QImage::Format_ARGB32);
    target.fill(Qt::black);
    {
        QPainter p(&target);
        AnimationFramePainter(image, cell).paint(p, QSizeF(200, 200));
    }
    // A boundary falling exactly between pixels 99 and 100 shows the cell is enlarged without
    // smoothing.
    EXPECT_EQ(target.pixel(99, 50), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(100, 50), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(50, 100), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(199, 199), qRgb(255, 255, 255));

    // Repaint only for another image or another cell.
    const AnimationFramePainter a(image, cell);
    EXPECT_FALSE(AnimationFramePainter(image, cell).shouldRepaint(a));
    FrameRect other = cell;
    other.index = 1;
    EXPECT_TRUE(AnimationFramePainter(image, other).shouldRepaint(a));
    // A copy holding the same pixels still asks for a repaint, so images are compared as objects
    // rather than by content.
    EXPECT_TRUE(AnimationFramePainter(image.copy(), cell).shouldRepaint(a));
}

} // namespace
} // namespace tavrel

namespace tavrel {
namespace {

// Each cell plays for its own time, measured by the clock: a late tick catches up.
TEST(AnimationPreview, TimedCellsPlayForTheirOwnDurations) {
    FakeClock clock;
    const FrameList all = grid12();
    AnimationPreview preview(sheet(), cellsOf(all, {0, 1, 2}), 10);
    // The clock is set before the durations arrive, so every elapsed time is measured on the fake
    // clock.
    preview.setClock(&clock);
    // Durations override the rate, and the rate text says so.
    preview.setInputs(sheet(), cellsOf(all, {0, 1, 2}), 10, {300, 50, 100});
    EXPECT_EQ(preview.rateText(), "Frame timings");
    const struct {
        int advanceMs;
        std::int64_t frame;
        int nextTickMs;
    } steps[] = {
        {300, 1, 50},      // on time
        {50, 2, 100},      // on time
        {130, 0, 270},     // 30 ms late: the first cell has 270 ms left
        {200, 0, 70},      // an early tick moves nothing
        {70 + 450, 1, 50}, // a whole loop late: where an on-time tick was, one loop on
    };
    // The first tick comes after the first cell's 300 ms. One loop is 300+50+100 = 450 ms.
    ASSERT_EQ(period(preview), 300);
    // Each step advances the fake clock and then ticks by hand, so the result depends only on
    // elapsed time.
    for (const auto& s : steps) {
        clock.advance(std::chrono::milliseconds(s.advanceMs));
        preview.advanceFrame();
        EXPECT_EQ(preview.currentFrame(), s.frame) << s.advanceMs;
        EXPECT_EQ(period(preview), s.nextTickMs) << s.advanceMs;
    }
    // Without durations the rate plays again, evenly.
    preview.setInputs(sheet(), cellsOf(all, {0, 1, 2}), 10);
    // Back to the even 1000/10 = 100 ms.
    EXPECT_EQ(period(preview), 100);
    EXPECT_EQ(preview.rateText(), "10.0 FPS");
}

} // namespace
} // namespace tavrel
