#include "model/frame_grid.h"
#include "ui/sprite_sheet_tester/sheet_panel.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(panel.view()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SheetPanelTest, ClickOnTheSheetAsksForTheFullScreenViewButADragDoesNot) {
    panel.setSheet(sheetImage(192, 256), calculateFrames(GridParams{}));
    settle();
    QSignalSpy clicks(&panel, &SheetPanel::clicked);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1);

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
    const std::size_t onScreen =
        static_cast<std::size_t>((visible.width() / 16 + 2) * (visible.height() / 16 + 2));
    EXPECT_GT(panel.lastPaintedCells(), 0u);
    EXPECT_LE(panel.lastPaintedCells(), onScreen + 200);
}

} // namespace
} // namespace tavrel
