#include "ui/common/contrast_style.h"

#include "ui/common/theme.h"

#include <QStyleOption>

namespace tavrel {

namespace {

// Styles draw these outlines a shade darker than the window: barely visible on the light
// theme and black on black on the dark one. Handing them another "window" gives an outline
// of mid grey, at least 3:1 against either window.
const QColor kLightOutlineSource(0xA8, 0xA8, 0xA8);
const QColor kDarkOutlineSource(0xB8, 0xB8, 0xB8);
// Slider handles drawn from the button colour stand out from the dark card.
const QColor kDarkHandle(0x5C, 0x5C, 0x5C);

template <class Option> Option withVisibleOutline(const Option& option, bool handle) {
    Option copy(option);
    const bool dark = isDarkPalette(option.palette);
    copy.palette.setColor(QPalette::Window, dark ? kDarkOutlineSource : kLightOutlineSource);
    if (handle && dark) {
        copy.palette.setColor(QPalette::Button, kDarkHandle);
    }
    return copy;
}

} // namespace

ContrastStyle::ContrastStyle(QStyle* base) : QProxyStyle(base) {}

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) &&
        option != nullptr) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            const QStyleOptionButton visible = withVisibleOutline(*button, false);
            QProxyStyle::drawPrimitive(element, &visible, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ContrastStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    if (control == CC_Slider && option != nullptr) {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const QStyleOptionSlider visible = withVisibleOutline(*slider, true);
            QProxyStyle::drawComplexControl(control, &visible, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace tavrel
