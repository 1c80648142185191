#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrel {

/// A decimal integer as typed into a number field: surrounding blanks are ignored, an
/// optional sign and digits, nothing else.
std::optional<std::int64_t> parseIntegerField(const QString& text);

/// A decimal number as typed into a number field: surrounding blanks are ignored, an
/// optional sign, digits with an optional decimal point ("3.7", ".5", "5."), and an optional
/// exponent ("1e3"). Infinite and NaN texts are refused.
std::optional<double> parseDecimalField(const QString& text);

/// How a slider is drawn.
struct SliderView {
    double minimum = 0;
    double maximum = 0;
    /// Steps between minimum and maximum; 0 means a slider without steps.
    int divisions = 0;
    /// The value clamped to the range; only drawn, never written back.
    double position = 0;
    /// The text over the thumb.
    QString label;

    bool operator==(const SliderView&) const = default;
};

// Grid counts. `side` is the shown image's width (columns) or height (rows), none without an
// image.

/// Slider 1..M, M the side clamped to 1..100 or 20 without an image, M - 1 divisions; the
/// label shows the count itself, also beyond M.
SliderView gridCountSlider(std::optional<std::int64_t> side, std::int64_t count);
/// A typed count: accepted when it parses and lies in 1..side (1..20 without an image).
std::optional<std::int64_t> acceptGridCountText(const QString& text,
                                                std::optional<std::int64_t> side);
/// The cell size a count gives: floor(side / count) (offset and spacing ignored).
double cellSizeForCount(std::int64_t side, std::int64_t count);

// The six slider rows.

enum class SliderField {
    FrameWidth,
    FrameHeight,
    SheetOffsetX,
    SheetOffsetY,
    HorizontalSpacing,
    VerticalSpacing
};

/// The row's label without the colon, e.g. "Frame Width".
QString sliderFieldLabel(SliderField field);
/// Minimum and maximum of a row; the frame size runs 1..the shown image's side (500
/// without an image).
struct SliderRange {
    double minimum = 0;
    double maximum = 0;
};
SliderRange sliderRange(SliderField field, std::optional<QSize> shownImage);
/// The slider of a row: whole-pixel steps, none when the range is below one pixel; label
/// and field text are the clamped value truncated toward zero.
SliderView sliderRowView(const SliderRange& range, double value);
/// The text a row's number field shows.
QString sliderFieldText(const SliderRange& range, double value);
/// A submitted row value: parsed as a decimal and clamped to the range.
std::optional<double> acceptSliderText(const QString& text, const SliderRange& range);

// Image scale.

/// Slider 0.1..2.0 in 19 steps; an outside scale is drawn at the nearer end.
SliderView scaleSlider(double imageScale);
/// The scale as a whole percentage, e.g. "150".
QString scalePercentText(double imageScale);
/// "Image Scale: 150%".
QString scaleTitle(double imageScale);
/// A submitted percentage in 10..200 as a scale (150 gives 1.5).
std::optional<double> acceptScaleText(const QString& text);
/// "Original: W×H → Display: w×h".
QString scaleSizeLine(QSize decoded, QSize shown);

// Pixel size ("Width (px)", "Height (px)").

inline constexpr std::int64_t kMinResizePixels = 1;
inline constexpr std::int64_t kMaxResizePixels = 10000;
inline const QString kInvalidSizeText = QStringLiteral("Invalid size");
inline const QString kWidthRangeMessage =
    QStringLiteral("Width must be between 1 and 10000 pixels");
inline const QString kHeightRangeMessage =
    QStringLiteral("Height must be between 1 and 10000 pixels");

/// "Invalid size" is shown under a field whose value is set and outside 1..10000.
bool isInvalidResizeValue(std::optional<std::int64_t> value);

/// The outcome of submitting one of the two pixel fields.
struct ResizeSubmit {
    /// False: the submitted field is cleared and `message` is shown; scale unchanged.
    bool accepted = false;
    std::optional<std::int64_t> resizeWidth;
    std::optional<std::int64_t> resizeHeight;
    double imageScale = 1.0;
    QString message;
};
/// Width submitted for a decoded image of `decoded` size: the height is derived (rounded,
/// halves away from zero) only when it was none; the scale follows the width.
ResizeSubmit submitResizeWidth(const QString& text, QSize decoded,
                               std::optional<std::int64_t> resizeWidth,
                               std::optional<std::int64_t> resizeHeight, double imageScale);
/// The same for the height.
ResizeSubmit submitResizeHeight(const QString& text, QSize decoded,
                                std::optional<std::int64_t> resizeWidth,
                                std::optional<std::int64_t> resizeHeight, double imageScale);

} // namespace tavrel
