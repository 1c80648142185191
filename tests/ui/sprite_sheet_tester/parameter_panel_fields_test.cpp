/*
 * Checks how the parameter panel's text fields parse, validate and clamp submitted text, and how
 * they are refilled from the state. Grid count fields take whole numbers up to 20 without a sheet,
 * or up to the sheet side with one; with a sheet, the count also derives the frame size. Slider
 * fields take decimals clamped to the row's range and show them truncated toward zero. The scale
 * field takes 10 to 200 percent.
 */
#include "ui/sprite_sheet_tester/parameter_panel_test_support.h"

#include "ui/sprite_sheet_tester/scale_section.h"

#include <QLabel>

namespace tavrel {
namespace {

using testing::PanelTest;
using testing::submit;

class PanelFieldsTest : public PanelTest {};

TEST_F(PanelFieldsTest, GridCountFieldsAcceptWholeCountsUpToTheSheetSide) {
    struct Case {
        std::optional<QSize> sheet;
        QString typed;
        std::int64_t columns; // after the submission; 3 is the start value
        double frameWidth;    // with a sheet, derived from the count
    };
    // Without a sheet the limit is 20, so 21 and 25 are refused. Surrounding spaces and a leading
    // plus are accepted, while decimals, letters and empty text are refused. With a 200x40 sheet
    // the limit is 200, and frame width is floor(200/count): 3 gives 66 and 200 gives 1.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("0"), 3, 64},
        {std::nullopt, QStringLiteral("25"), 3, 64},
        {std::nullopt, QStringLiteral("21"), 3, 64},
        {std::nullopt, QStringLiteral("20"), 20, 64},
        {std::nullopt, QStringLiteral(" 7 "), 7, 64},
        {std::nullopt, QStringLiteral("+5"), 5, 64},
        {std::nullopt, QStringLiteral("3.5"), 3, 64},
        {std::nullopt, QStringLiteral("abc"), 3, 64},
        {std::nullopt, QString(), 3, 64},
        {QSize(200, 40), QStringLiteral("3"), 3, 66},
        {QSize(200, 40), QStringLiteral("200"), 200, 1},
        {QSize(200, 40), QStringLiteral("201"), 3, 66},
        {QSize(200, 40), QStringLiteral("-1"), 3, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.sheet ? " with a sheet" : " without a sheet"));
        // Each case rebuilds the panel and state, so no case sees an earlier one's changes.
        panel.reset();
        state.reset();
        start(c.sheet);
        if (c.sheet) {
            // A grid unlike the start one, so every accepted count visibly changes it.
            state->changeColumns(3);
        }
        ParameterField* columns = panel->columnsRow()->field();
        submit(columns, c.typed);
        EXPECT_EQ(state->columns(), c.columns);
        EXPECT_DOUBLE_EQ(state->frameWidth(), c.frameWidth);
        // Refused text gives way to the current value at once.
        EXPECT_EQ(columns->text(), QString::number(c.columns));
    }
}

TEST_F(PanelFieldsTest, RowsFieldDerivesTheFrameHeightAndStoresTheCount) {
    start(QSize(64, 90));
    // On a 64x90 sheet, 4 rows give floor(90/4) = 22, and the count is written to grid_rows. 91
    // exceeds the 90-pixel side and is refused.
    submit(panel->rowsRow()->field(), QStringLiteral("4"));
    EXPECT_EQ(state->rows(), 4);
    EXPECT_DOUBLE_EQ(state->frameHeight(), 22);
    EXPECT_EQ(fakes.preferences.values.value(QStringLiteral("grid_rows")).toLongLong(), 4);
    submit(panel->rowsRow()->field(), QStringLiteral("91"));
    EXPECT_EQ(state->rows(), 4);
}

TEST_F(PanelFieldsTest, SliderRowFieldsClampDecimalsToTheRowRange) {
    struct Case {
        SliderField field;
        QString typed;
        double stored;
        QString shown;
    };
    // 3.7 is stored whole but shown as 3, and 0.2 is raised to the minimum of 1. .5e2 is read as
    // 50, -300 stops at -200, and 75 stops at the spacing limit of 50.
    const Case cases[] = {
        {SliderField::FrameWidth, QStringLiteral("3.7"), 3.7, QStringLiteral("3")},
        {SliderField::FrameWidth, QStringLiteral("1000"), 256, QStringLiteral("256")},
        {SliderField::FrameWidth, QStringLiteral("0.2"), 1, QStringLiteral("1")},
        {SliderField::FrameHeight, QStringLiteral("500"), 128, QStringLiteral("128")},
        {SliderField::FrameHeight, QStringLiteral(".5e2"), 50, QStringLiteral("50")},
        {SliderField::SheetOffsetX, QStringLiteral("-300"), -200, QStringLiteral("-200")},
        {SliderField::SheetOffsetY, QStringLiteral("-12.9"), -12.9, QStringLiteral("-12")},
        {SliderField::HorizontalSpacing, QStringLiteral("75"), 50, QStringLiteral("50")},
        {SliderField::VerticalSpacing, QStringLiteral(" -4 "), -4, QStringLiteral("-4")},
    };
    start(QSize(256, 128));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        submit(field(c.field), c.typed);
        const GridParams g = state->grid();
        // The array is indexed by the SliderField value, so its order follows that enumeration.
        const double values[] = {g.frameWidth,   g.frameHeight,       g.sheetOffsetX,
                                 g.sheetOffsetY, g.horizontalSpacing, g.verticalSpacing};
        EXPECT_DOUBLE_EQ(values[static_cast<int>(c.field)], c.stored);
        EXPECT_EQ(field(c.field)->text(), c.shown);
    }
}

TEST_F(PanelFieldsTest, UnreadableSliderTextChangesNothing) {
    start(QSize(256, 128));
    const GridParams before = state->grid();
    const auto undoDepth = state->undoStack().size();
    // Letters, empty text, a comma decimal, nan and inf are each refused. The field snaps back to
    // 0 and no undo step is added.
    for (const QString& typed : {QStringLiteral("abc"), QString(), QStringLiteral("1,5"),
                                 QStringLiteral("nan"), QStringLiteral("inf")}) {
        submit(field(SliderField::SheetOffsetX), typed);
        EXPECT_EQ(field(SliderField::SheetOffsetX)->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(state->grid(), before);
    EXPECT_EQ(state->undoStack().size(), undoDepth);
}

TEST_F(PanelFieldsTest, FieldsAreRefilledFromTheSpriteSheetTester) {
    start(QSize(256, 128));
    // Typed but not submitted: gone once the field's value changes.
    ParameterField* offsetX = field(SliderField::SheetOffsetX);
    offsetX->setText(QStringLiteral("12"));
    // Marks the text as user-edited. It is still replaced once this field's own value changes.
    offsetX->setModified(true);
    state->changeSliderField(SliderField::SheetOffsetX, 5);
    EXPECT_EQ(offsetX->text(), QStringLiteral("5"));

    // Undo puts the old value back into the field.
    submit(field(SliderField::FrameWidth), QStringLiteral("40"));
    // Undoing the width of 40 refills the field with the restored value, truncated to a whole
    // number.
    state->undo();
    EXPECT_EQ(field(SliderField::FrameWidth)->text(),
              QString::number(static_cast<int>(state->frameWidth())));
    EXPECT_NE(field(SliderField::FrameWidth)->text(), QStringLiteral("40"));
}

TEST_F(PanelFieldsTest, TypingSurvivesChangesElsewhereButNotAChangeOfItsOwnValue) {
    start(QSize(256, 128));
    ParameterField* offsetY = field(SliderField::SheetOffsetY);
    // The typed 7 follows the field's existing 0, giving 07. That text survives a change elsewhere
    // but is replaced by a change to its own value.
    QTest::keyClicks(offsetY, QStringLiteral("7"));
    state->changeSliderField(SliderField::HorizontalSpacing, 3);
    EXPECT_EQ(offsetY->text(), QStringLiteral("07"));
    state->changeSliderField(SliderField::SheetOffsetY, -9);
    EXPECT_EQ(offsetY->text(), QStringLiteral("-9"));
}

TEST_F(PanelFieldsTest, ScaleFieldTakesPercentagesFrom10To200) {
    struct Case {
        QString typed;
        double scale;
        QSize shown;
    };
    // On a 100x50 sheet, 250 and 9.9 fall outside 10 to 200 and leave 1.5 in force, and abc leaves
    // 0.1. The field and title always show the scale in force as a rounded percentage.
    const Case cases[] = {
        {QStringLiteral("150"), 1.5, QSize(150, 75)}, {QStringLiteral("250"), 1.5, QSize(150, 75)},
        {QStringLiteral("9.9"), 1.5, QSize(150, 75)}, {QStringLiteral("10"), 0.1, QSize(10, 5)},
        {QStringLiteral("abc"), 0.1, QSize(10, 5)},   {QStringLiteral("200"), 2.0, QSize(200, 100)},
    };
    start(QSize(100, 50));
    ScaleSection* scale = panel->scaleSection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        submit(scale->percentField(), c.typed);
        EXPECT_DOUBLE_EQ(state->imageScale(), c.scale);
        EXPECT_EQ(state->image().size(), c.shown);
        EXPECT_EQ(scale->percentField()->text(), QString::number(qRound(c.scale * 100)));
        EXPECT_EQ(scale->title()->text(),
                  QStringLiteral("Image Scale: %1%").arg(qRound(c.scale * 100)));
    }
    EXPECT_EQ(scale->sizeLine()->text(),
              QStringLiteral("Original: 100\u00d750 \u2192 Display: 200\u00d7100"));
}

} // namespace
} // namespace tavrel
