/*
 * Measures how bright sRGB colours are and the contrast ratio between two, blends a translucent
 * colour over an opaque one, and moves a text colour towards black or white until it reaches a
 * ratio against a background.
 */
#include "ui/common/contrast.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

double channel(double c) {
    // Undoes the sRGB gamma of one 0..1 channel: the darkest values are linear, the rest follow
    // the 2.4 power curve.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the ratio finite for black: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blendedOver(const QColor& over, const QColor& under) {
    // The result is always opaque; under's own alpha is not used.
    const double a = over.alphaF();
    return QColor::fromRgbF(static_cast<float>(over.redF() * a + under.redF() * (1 - a)),
                            static_cast<float>(over.greenF() * a + under.greenF() * (1 - a)),
                            static_cast<float>(over.blueF() * a + under.blueF() * (1 - a)));
}

QColor readableOn(const QColor& text, const QColor& background, double ratio) {
    QColor shade = text.toRgb();
    shade.setAlpha(255);
    // Backgrounds with a luminance above 0.18 get darker text, the rest lighter.
    const QColor target = luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Step towards black or white; twenty steps find the shade to within a few levels.
    for (int step = 0; step <= 20 && contrastRatio(shade, background) < ratio; ++step) {
        const double t = step / 20.0;
        shade = QColor::fromRgbF(static_cast<float>(text.redF() * (1 - t) + target.redF() * t),
                                 static_cast<float>(text.greenF() * (1 - t) + target.greenF() * t),
                                 static_cast<float>(text.blueF() * (1 - t) + target.blueF() * t));
    }
    return shade;
}

} // namespace tavrel
