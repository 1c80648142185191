/*
 * Checks the parameter panel's sliders: their ranges with and without a sheet, how values beyond a
 * slider's range are shown, disabling when a range is empty, and how drags and key presses map to
 * undo steps. It also covers the scale slider's preview while dragging. Sliders map integer
 * positions to values through valueAt and positionFor, and the test-support helpers dragHandle and
 * sendMouse drive them with mouse events.
 */
#include "ui/sprite_sheet_tester/parameter_panel_test_support.h"

#include "ui/sprite_sheet_tester/scale_section.h"

#include <QLabel>

#include <cmath>

namespace tavrel {
namespace {

using testing::dragHandle;
using testing::PanelTest;

class PanelSlidersTest : public PanelTest {};

struct Range {
    double minimum;
    double maximum;
};

// Checks both ends through valueAt, and that the integer span equals the value span, so one
// position step is one unit.
void expectRange(ParameterSlider* slider, Range range, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(slider->valueAt(slider->minimum()), range.minimum);
    EXPECT_DOUBLE_EQ(slider->valueAt(slider->maximum()), range.maximum);
    // Whole-pixel steps.
    EXPECT_EQ(slider->maximum() - slider->minimum(),
              static_cast<int>(range.maximum - range.minimum));
}

TEST_F(PanelSlidersTest, RangesFollowTheShownSheet) {
    struct Case {
        std::optional<QSize> sheet;
        Range columns, rows, width, height;
    };
    // Without a sheet, counts go 1 to 20 and sizes 1 to 500. With a sheet, sizes reach the sheet
    // side and counts reach the side too but stop at 100, so 300x150 gives 100 for each.
    const Case cases[] = {
        {std::nullopt, {1, 20}, {1, 20}, {1, 500}, {1, 500}},
        {QSize(64, 48), {1, 64}, {1, 48}, {1, 64}, {1, 48}},
        {QSize(300, 150), {1, 100}, {1, 100}, {1, 300}, {1, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet ? "with a sheet" : "without a sheet");
        panel.reset();
        state.reset();
        start(c.sheet);
        expectRange(panel->columnsRow()->slider(), c.columns, "columns");
        expectRange(panel->rowsRow()->slider(), c.rows, "rows");
        expectRange(slider(SliderField::FrameWidth), c.width, "frame width");
        expectRange(slider(SliderField::FrameHeight), c.height, "frame height");
        expectRange(slider(SliderField::SheetOffsetX), {-200, 200}, "offset x");
        expectRange(slider(SliderField::SheetOffsetY), {-200, 200}, "offset y");
        expectRange(slider(SliderField::HorizontalSpacing), {-50, 50}, "spacing x");
        expectRange(slider(SliderField::VerticalSpacing), {-50, 50}, "spacing y");
    }
}

TEST_F(PanelSlidersTest, CountBeyondTheSliderSitsAtItsEndAndMovingItSetsTheSliderValue) {
    start(QSize(3200, 16));
    // A 3200x16 sheet allows 200 columns through the field, beyond the slider's maximum of 100.
    // The slider sits at its end while its label shows the real count.
    panel->columnsRow()->field()->setText(QStringLiteral("200"));
    QTest::keyClick(panel->columnsRow()->field(), Qt::Key_Return);
    ASSERT_EQ(state->columns(), 200);
    ParameterSlider* columns = panel->columnsRow()->slider();
    EXPECT_EQ(columns->value(), columns->maximum());
    EXPECT_DOUBLE_EQ(columns->valueAt(columns->value()), 100);
    EXPECT_EQ(columns->view().label, QStringLiteral("200"));
    EXPECT_EQ(state->columns(), 200) << "showing the slider changes nothing";

    // One step left from the end position of 100 gives 99 columns.
    QTest::keyClick(columns, Qt::Key_Left);
    EXPECT_EQ(state->columns(), 99);
    EXPECT_DOUBLE_EQ(state->frameWidth(), 32); // floor(3200 / 99)
}

TEST_F(PanelSlidersTest, AOnePixelSheetLeavesTheSizeSliderWithNowhereToGo) {
    // A 1-pixel-wide sheet leaves the width and column ranges at 1 to 1, so both sliders are
    // disabled, while the 40-pixel height keeps rows enabled.
    start(QSize(1, 40));
    ParameterSlider* width = slider(SliderField::FrameWidth);
    EXPECT_FALSE(width->isEnabled());
    EXPECT_FALSE(panel->columnsRow()->slider()->isEnabled());
    EXPECT_TRUE(panel->rowsRow()->slider()->isEnabled());
    EXPECT_EQ(field(SliderField::FrameWidth)->text(), QStringLiteral("1"));
}

TEST_F(PanelSlidersTest, ADragIsOneUndoStepAndKeyPressesAreOneEach) {
    start(QSize(256, 128));
    ParameterSlider* offsetX = slider(SliderField::SheetOffsetX);
    ASSERT_DOUBLE_EQ(state->sheetOffsetX(), 0);
    ASSERT_FALSE(state->canRedo());

    int changes = 0;
    QObject::connect(state.get(), &SpriteSheetTesterScreenState::changed,
                     [&changes] { ++changes; });
    // Each drag position is applied to the state at once, yet the whole drag is recorded as a
    // single undo step.
    dragHandle(offsetX, {10, 25, 40, 60});
    const double dragged = state->sheetOffsetX();
    EXPECT_GT(dragged, 0) << "the drag moved the offset";
    EXPECT_GE(changes, 4) << "every position of the drag is applied at once";
    EXPECT_EQ(field(SliderField::SheetOffsetX)->text(), QString::number(static_cast<int>(dragged)));

    offsetX->setFocus();
    // Each key press is its own undo step, one pixel apiece.
    QTest::keyClick(offsetX, Qt::Key_Right);
    QTest::keyClick(offsetX, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(state->sheetOffsetX(), dragged + 2);

    state->undo();
    EXPECT_DOUBLE_EQ(state->sheetOffsetX(), dragged + 1);
    state->undo();
    EXPECT_DOUBLE_EQ(state->sheetOffsetX(), dragged);
    state->undo();
    EXPECT_DOUBLE_EQ(state->sheetOffsetX(), 0) << "the whole drag is undone in one step";
    // Undo also moves the slider back to the position for the restored value.
    EXPECT_EQ(offsetX->value(), offsetX->positionFor(0));
    state->redo();
    EXPECT_DOUBLE_EQ(state->sheetOffsetX(), dragged);
}

TEST_F(PanelSlidersTest, AGridCountDragIsOneStepToo) {
    // On a 400x100 sheet, the start of 3 columns gives floor(400/3) = 133, which undo restores.
    start(QSize(400, 100));
    ParameterSlider* columns = panel->columnsRow()->slider();
    dragHandle(columns, {5, 15, 30});
    const std::int64_t dragged = state->columns();
    ASSERT_GT(dragged, 3);
    EXPECT_DOUBLE_EQ(state->frameWidth(), std::floor(400.0 / static_cast<double>(dragged)));
    state->undo();
    EXPECT_EQ(state->columns(), 3);
    EXPECT_DOUBLE_EQ(state->frameWidth(), 133);
}

TEST_F(PanelSlidersTest, ScaleSliderPreviewsWhileDraggedAndAppliesOnRelease) {
    start(QSize(100, 50));
    ScaleSection* scale = panel->scaleSection();
    ParameterSlider* slider = scale->slider();
    ASSERT_EQ(slider->value(), slider->positionFor(1.0));

    const QPoint start = testing::handleCentre(slider);
    testing::sendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // While the button is held, the move only previews: imageScale changes, but the image keeps
    // its size until release.
    testing::sendMouse(slider, QEvent::MouseMove, start + QPoint(60, 0), Qt::LeftButton);
    const double previewed = state->imageScale();
    EXPECT_GT(previewed, 1.0);
    EXPECT_EQ(state->image().size(), QSize(100, 50)) << "no rescale while moving";
    EXPECT_EQ(scale->title()->text(),
              QStringLiteral("Image Scale: %1%").arg(qRound(previewed * 100)));
    testing::sendMouse(slider, QEvent::MouseButtonRelease, start + QPoint(60, 0), Qt::NoButton);
    EXPECT_EQ(state->image().width(), qRound(100 * previewed));

    // A keyboard step applies at once; steps are exact tenths.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    // Left steps down by 0.1 from the previewed value and lands on a tenth. For example, 1.57
    // becomes round(14.7)/10 = 1.5.
    EXPECT_DOUBLE_EQ(state->imageScale(), std::round(previewed * 10 - 1) / 10);
    EXPECT_EQ(state->image().width(), qRound(100 * state->imageScale()));
}

TEST_F(PanelSlidersTest, ScaleSliderShowsOutsideScalesWithoutStoringThem) {
    start(QSize(400, 1));
    ScaleSection* scale = panel->scaleSection();
    testing::submit(scale->heightField(), QStringLiteral("30"));
    // Height 30 of 1 gives scale 30, beyond the slider's range, so the slider sits at its maximum
    // while the label and field show 3000.
    ASSERT_DOUBLE_EQ(state->imageScale(), 30.0);
    EXPECT_EQ(scale->slider()->value(), scale->slider()->maximum());
    EXPECT_EQ(scale->slider()->view().label, QStringLiteral("3000%"));
    EXPECT_EQ(scale->percentField()->text(), QStringLiteral("3000"));

    // A click on the handle that does not move it keeps the scale and the custom
    // cell size.
    state->changeSliderField(SliderField::FrameWidth, 7);
    const QPoint at = testing::handleCentre(scale->slider());
    testing::sendMouse(scale->slider(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    testing::sendMouse(scale->slider(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_DOUBLE_EQ(state->imageScale(), 30.0);
    EXPECT_DOUBLE_EQ(state->frameWidth(), 7);
}

} // namespace
} // namespace tavrel
