/*
 * Checks the parameter-panel rules as pure functions. Each takes field text or current values and
 * returns an optional accepted value or a SliderView holding range, divisions, thumb position and
 * label. The covered fields are integer and decimal text, grid counts, sheet sliders for size,
 * offset and spacing, image scale, and the pixel-size pair that derives the other side and the
 * scale.
 */
#include "model/parameter_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrel {
namespace {

TEST(ParameterFields, NumberParsing) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> integer;
        std::optional<double> decimal;
    };
    const std::vector<Case> cases = {
        {"20", 20, 20.0},    {" -7 ", -7, -7.0},
        {"+3", 3, 3.0},      {"3.7", {}, 3.7},
        {".5", {}, 0.5},     {"5.", {}, 5.0},
        {"1e3", {}, 1000.0}, {"", {}, {}},
        {"abc", {}, {}},     {"3x", {}, {}},
        {"1 2", {}, {}},     {"nan", {}, {}},
        {"inf", {}, {}},     {"1e400", {}, {}},
        {"0x10", {}, {}},    {"99999999999999999999", {}, 1e20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseIntegerField(QString::fromLatin1(c.text)), c.integer) << c.text;
        EXPECT_EQ(parseDecimalField(QString::fromLatin1(c.text)), c.decimal) << c.text;
    }
}

TEST(ParameterFields, GridCounts) {
    EXPECT_EQ(gridCountSlider(std::nullopt, 3), (SliderView{1, 20, 19, 3, "3"}));
    // Beyond the slider's end the thumb rests at the end and the label shows the count.
    EXPECT_EQ(gridCountSlider(3200, 200), (SliderView{1, 100, 99, 100, "200"}));
    // A side of one pixel gives a slider from 1 to 1 with zero divisions, so the division count is
    // maximum minus minimum.
    EXPECT_EQ(gridCountSlider(1, 1), (SliderView{1, 1, 0, 1, "1"}));

    struct Case {
        const char* text;
        std::optional<std::int64_t> side;
        std::optional<std::int64_t> accepted;
    };
    // Without a known side, 20 is accepted but 25 is not. With a side of 200, counts up to 200
    // pass and 201 is refused. Zero is refused, and "4.0" is refused because only integer text
    // counts.
    for (const Case& c : std::vector<Case>{{"0", {}, {}},
                                           {"25", {}, {}},
                                           {"20", {}, 20},
                                           {"150", 200, 150},
                                           {"201", 200, {}},
                                           {"4.0", 200, {}}}) {
        EXPECT_EQ(acceptGridCountText(QString::fromLatin1(c.text), c.side), c.accepted) << c.text;
    }
    // 200 split into 3 gives 66 rather than 66.67, so the cell size drops its fraction.
    EXPECT_DOUBLE_EQ(cellSizeForCount(200, 3), 66.0);
}

TEST(ParameterFields, SliderRows) {
    const auto width = sliderRange(SliderField::FrameWidth, QSize(256, 128));
    // The row view keeps the fractional position 3.7 but its label drops the fraction, as does
    // field text (33.9 shows "33"). Typed values outside 1..256 are clamped to the nearest end
    // rather than refused, and only unparsable text gives nullopt.
    EXPECT_EQ(sliderRowView(width, 3.7), (SliderView{1, 256, 255, 3.7, "3"}));
    EXPECT_EQ(acceptSliderText("3.7", width), 3.7);
    EXPECT_EQ(acceptSliderText("1000", width), 256.0);
    EXPECT_EQ(acceptSliderText("-5", width), 1.0);
    EXPECT_EQ(acceptSliderText("wide", width), std::nullopt);
    EXPECT_EQ(sliderFieldText(width, 33.9), "33");

    // With no image, frame height tops out at 500 and the vertical offset runs from −200 to 200.
    // That is why −250 sits at −200 with 400 divisions.
    const auto noImage = sliderRange(SliderField::FrameHeight, std::nullopt);
    EXPECT_EQ(noImage.maximum, 500.0);
    const auto offset = sliderRange(SliderField::SheetOffsetY, std::nullopt);
    EXPECT_EQ(sliderRowView(offset, -250).position, -200.0);
    EXPECT_EQ(sliderRowView(offset, -250).divisions, 400);
    // A 5 by 5 image still allows spacing up to 50.
    EXPECT_EQ(sliderRange(SliderField::HorizontalSpacing, QSize(5, 5)).maximum, 50.0);
    // A one-pixel-wide image: a slider without steps.
    EXPECT_EQ(sliderRowView(sliderRange(SliderField::FrameWidth, QSize(1, 9)), 64).divisions, 0);
    EXPECT_EQ(sliderFieldLabel(SliderField::SheetOffsetX), "Sheet Offset X");
}

TEST(ParameterFields, Scale) {
    // Scale text is a percentage divided by 100. 10 is accepted, while 9.9 and 250 are refused.
    EXPECT_EQ(scaleTitle(1.5), "Image Scale: 150%");
    EXPECT_EQ(acceptScaleText("150"), 1.5);
    EXPECT_EQ(acceptScaleText("10"), 0.1);
    EXPECT_EQ(acceptScaleText("250"), std::nullopt);
    EXPECT_EQ(acceptScaleText("9.9"), std::nullopt);
    // A scale of 100 lies beyond the slider: the thumb stops at 2.0 while the label still shows
    // the true 10000%.
    const SliderView far = scaleSlider(100.0); // 10000 px for a 100 px image
    EXPECT_EQ(far.position, 2.0);
    EXPECT_EQ(far.label, "10000%");
    EXPECT_EQ(far.divisions, 19);
    EXPECT_EQ(scaleSizeLine(QSize(200, 100), QSize(50, 25)),
              QString::fromUtf8("Original: 200×100 → Display: 50×25"));
}

TEST(ParameterFields, PixelSize) {
    const QSize decoded(200, 100);
    // Width 50 on a 200×100 image keeps the aspect ratio: height 50·100/200 = 25 and scale 50/200
    // = 0.25.
    const ResizeSubmit w = submitResizeWidth("50", decoded, std::nullopt, std::nullopt, 1.0);
    EXPECT_TRUE(w.accepted);
    EXPECT_EQ(w.resizeWidth, 50);
    EXPECT_EQ(w.resizeHeight, 25);
    EXPECT_DOUBLE_EQ(w.imageScale, 0.25);

    // A new height sets the scale from the height alone (60/100 = 0.6) and leaves the width at its
    // earlier 50 instead of recomputing it.
    const ResizeSubmit h = submitResizeHeight("60", decoded, w.resizeWidth, w.resizeHeight, 0.25);
    EXPECT_EQ(h.resizeWidth, 50) << "the other field keeps its older value";
    EXPECT_EQ(h.resizeHeight, 60);
    EXPECT_DOUBLE_EQ(h.imageScale, 0.6);

    // On refused text the submitted field is cleared to nullopt, the other field and the scale
    // stay as they were, and the range message is set. Zero, 10001, letters and a fraction are all
    // refused.
    for (const char* bad : {"0", "10001", "abc", "5.5"}) {
        const ResizeSubmit r = submitResizeWidth(QString::fromLatin1(bad), decoded, 50, 25, 0.25);
        EXPECT_FALSE(r.accepted) << bad;
        EXPECT_EQ(r.resizeWidth, std::nullopt) << bad;
        EXPECT_EQ(r.resizeHeight, 25);
        EXPECT_DOUBLE_EQ(r.imageScale, 0.25);
        EXPECT_EQ(r.message, "Width must be between 1 and 10000 pixels");
    }
    EXPECT_EQ(submitResizeHeight("0", decoded, {}, {}, 1.0).message,
              "Height must be between 1 and 10000 pixels");

    // Halves round away from zero; a derived value out of range is flagged, the scale applies.
    EXPECT_EQ(submitResizeWidth("3", QSize(2, 1), {}, {}, 1.0).resizeHeight, 2);
    // 10000 wide on a 1×3 image derives a height of 30000. The result keeps that value and marks
    // it invalid, and nullopt does not count as invalid.
    const ResizeSubmit tall = submitResizeWidth("10000", QSize(1, 3), {}, {}, 1.0);
    EXPECT_EQ(tall.resizeHeight, 30000);
    EXPECT_TRUE(isInvalidResizeValue(tall.resizeHeight));
    EXPECT_FALSE(isInvalidResizeValue(tall.resizeWidth));
    EXPECT_FALSE(isInvalidResizeValue(std::nullopt));
}

} // namespace
} // namespace tavrel
