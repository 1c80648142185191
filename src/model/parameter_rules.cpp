/*
 * Turns typed text and stored values into what the grid, scale and pixel-size controls show and
 * accept. The parsers refuse anything but plain numbers, and the slider builders clamp values only
 * for drawing. The accept functions parse a submitted text, then range-check or clamp it. Both
 * pixel-size submissions go through submitSide, which takes member pointers so one routine fills
 * whichever of width and height was typed.
 */
#include "model/parameter_rules.h"

#include "base/rounding.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavrel {

std::optional<std::int64_t> parseIntegerField(const QString& text) {
    // The pattern refuses "1.0", "1e3" and inner blanks. Numbers too large for 64 bits pass it but
    // fail toLongLong, so they give none.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> parseDecimalField(const QString& text) {
    // The pattern admits no "inf" or "nan" spelling, and isfinite then catches overflowing texts
    // such as "1e999".
    static const QRegularExpression re(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

SliderView gridCountSlider(std::optional<std::int64_t> side, std::int64_t count) {
    // A side of 0 or less pins M to 1, a one-position slider with no divisions. A side of 250
    // gives M 100 and 99 divisions.
    const std::int64_t m = side ? std::clamp<std::int64_t>(*side, 1, 100) : 20;
    SliderView v;
    v.minimum = 1;
    v.maximum = static_cast<double>(m);
    v.divisions = static_cast<int>(m - 1);
    v.position = static_cast<double>(std::clamp<std::int64_t>(count, 1, m));
    v.label = QString::number(count);
    return v;
}

std::optional<std::int64_t> acceptGridCountText(const QString& text,
                                                std::optional<std::int64_t> side) {
    const auto n = parseIntegerField(text);
    // The upper bound here is the side itself, not clamped to 100 as the slider is, so a side of 0
    // accepts no count.
    const std::int64_t max = side ? *side : 20;
    if (!n || *n < 1 || *n > max) {
        return std::nullopt;
    }
    return n;
}

double cellSizeForCount(std::int64_t side, std::int64_t count) {
    if (count <= 0) {
        return static_cast<double>(side);
    }
    // Example: side 100 and count 3 give 33; a count of zero or less gives the whole side.
    return std::floor(static_cast<double>(side) / static_cast<double>(count));
}

QString sliderFieldLabel(SliderField field) {
    switch (field) {
    case SliderField::FrameWidth:
        return QStringLiteral("Frame Width");
    case SliderField::FrameHeight:
        return QStringLiteral("Frame Height");
    case SliderField::SheetOffsetX:
        return QStringLiteral("Sheet Offset X");
    case SliderField::SheetOffsetY:
        return QStringLiteral("Sheet Offset Y");
    case SliderField::HorizontalSpacing:
        return QStringLiteral("Horizontal Spacing");
    case SliderField::VerticalSpacing:
        return QStringLiteral("Vertical Spacing");
    }
    return {};
}

SliderRange sliderRange(SliderField field, std::optional<QSize> shownImage) {
    switch (field) {
    case SliderField::FrameWidth:
        return {1, shownImage ? static_cast<double>(shownImage->width()) : 500.0};
    case SliderField::FrameHeight:
        return {1, shownImage ? static_cast<double>(shownImage->height()) : 500.0};
    case SliderField::SheetOffsetX:
    case SliderField::SheetOffsetY:
        return {-200, 200};
    case SliderField::HorizontalSpacing:
    case SliderField::VerticalSpacing:
        return {-50, 50};
    }
    return {0, 0};
}

namespace {
double clampTo(const SliderRange& r, double v) {
    // A range whose maximum is below its minimum (an empty image side) pins to the minimum.
    return std::max(r.minimum, std::min(v, r.maximum));
}
} // namespace

SliderView sliderRowView(const SliderRange& range, double value) {
    SliderView v;
    v.minimum = range.minimum;
    v.maximum = std::max(range.minimum, range.maximum);
    // Example: 1..64 gives 63 divisions and -200..200 gives 400. A range of 1..0 gives -1 steps
    // and so no divisions.
    const std::int64_t steps = truncToInt(range.maximum - range.minimum);
    v.divisions = steps < 1 ? 0 : static_cast<int>(steps);
    v.position = clampTo(range, value);
    // Truncated toward zero, so 12.7 shows "12" and -3.7 shows "-3".
    v.label = QString::number(truncToInt(v.position));
    return v;
}

QString sliderFieldText(const SliderRange& range, double value) {
    return QString::number(truncToInt(clampTo(range, value)));
}

std::optional<double> acceptSliderText(const QString& text, const SliderRange& range) {
    const auto v = parseDecimalField(text);
    if (!v) {
        return std::nullopt;
    }
    return clampTo(range, *v);
}

SliderView scaleSlider(double imageScale) {
    SliderView v;
    v.minimum = 0.1;
    v.maximum = 2.0;
    v.divisions = 19;
    // A NaN or infinite scale is drawn at 1.0. The label still comes from the unclamped scale, so
    // 3.0 reads "300%".
    v.position = std::isfinite(imageScale) ? std::clamp(imageScale, 0.1, 2.0) : 1.0;
    v.label = scalePercentText(imageScale) + QLatin1Char('%');
    return v;
}

QString scalePercentText(double imageScale) {
    return QString::number(roundHalfAway(imageScale * 100.0));
}

QString scaleTitle(double imageScale) {
    return QStringLiteral("Image Scale: ") + scalePercentText(imageScale) + QLatin1Char('%');
}

std::optional<double> acceptScaleText(const QString& text) {
    const auto v = parseDecimalField(text);
    // Both ends are inclusive, and the value is a percentage, so "150" gives 1.5.
    if (!v || *v < 10.0 || *v > 200.0) {
        return std::nullopt;
    }
    return *v / 100.0;
}

QString scaleSizeLine(QSize decoded, QSize shown) {
    return QStringLiteral("Original: %1\u00D7%2 \u2192 Display: %3\u00D7%4")
        .arg(decoded.width())
        .arg(decoded.height())
        .arg(shown.width())
        .arg(shown.height());
}

bool isInvalidResizeValue(std::optional<std::int64_t> value) {
    // An unset value is never flagged.
    return value && (*value < kMinResizePixels || *value > kMaxResizePixels);
}

namespace {

ResizeSubmit submitSide(const QString& text, double ownSide, double otherSide,
                        std::optional<std::int64_t> own, std::optional<std::int64_t> other,
                        double imageScale, const QString& rangeMessage,
                        std::optional<std::int64_t> ResizeSubmit::*ownField,
                        std::optional<std::int64_t> ResizeSubmit::*otherField) {
    ResizeSubmit r;
    // Both sizes start as passed in, so a rejected submission keeps the other side and the scale.
    r.*ownField = own;
    r.*otherField = other;
    r.imageScale = imageScale;
    const auto n = parseIntegerField(text);
    // A decoded side of zero or less is refused too, since the scale divides by it.
    if (!n || *n < kMinResizePixels || *n > kMaxResizePixels || ownSide <= 0) {
        r.*ownField = std::nullopt;
        r.message = rangeMessage;
        return r;
    }
    r.accepted = true;
    r.*ownField = *n;
    // Example: a decoded image of 200×100 with width 50 typed and no height gives height round(100
    // / 200 × 50) = 25 and scale 50 / 200 = 0.25. A height that is already set is kept.
    if (!other) {
        r.*otherField = roundHalfAway(otherSide / ownSide * static_cast<double>(*n));
    }
    r.imageScale = static_cast<double>(*n) / ownSide;
    return r;
}

} // namespace

ResizeSubmit submitResizeWidth(const QString& text, QSize decoded,
                               std::optional<std::int64_t> resizeWidth,
                               std::optional<std::int64_t> resizeHeight, double imageScale) {
    // Width is the own side and height the other; submitResizeHeight passes them the other way
    // round.
    return submitSide(text, decoded.width(), decoded.height(), resizeWidth, resizeHeight,
                      imageScale, kWidthRangeMessage, &ResizeSubmit::resizeWidth,
                      &ResizeSubmit::resizeHeight);
}

ResizeSubmit submitResizeHeight(const QString& text, QSize decoded,
                                std::optional<std::int64_t> resizeWidth,
                                std::optional<std::int64_t> resizeHeight, double imageScale) {
    return submitSide(text, decoded.height(), decoded.width(), resizeHeight, resizeWidth,
                      imageScale, kHeightRangeMessage, &ResizeSubmit::resizeHeight,
                      &ResizeSubmit::resizeWidth);
}

} // namespace tavrel
