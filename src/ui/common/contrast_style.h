#pragma once

#include <QProxyStyle>

namespace tavrel {

/// The program's widget style: the base style, with the outlines of check boxes and radio
/// buttons and the ticks, groove and handle of sliders drawn in a grey that stands out from
/// either theme's window, where the base style draws them only a shade darker than it (on
/// the dark theme, black on black).
class ContrastStyle : public QProxyStyle {
    Q_OBJECT
public:
    /// Takes ownership of `base` (the desktop's style when null).
    explicit ContrastStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

} // namespace tavrel
