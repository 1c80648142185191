/*
 * Builds bold heading labels; HeadingSize sets the font's size in pixels, in points, or as a
 * factor of its current point size.
 */
#include "ui/common/heading_label.h"

#include <QLabel>

namespace tavrel {

void HeadingSize::applyTo(QFont& font) const {
    switch (m_unit) {
    case Unit::Pixels:
        // Pixels and Points cut the value to a whole number.
        font.setPixelSize(static_cast<int>(m_value));
        break;
    case Unit::Points:
        font.setPointSize(static_cast<int>(m_value));
        break;
    case Unit::Scaled:
        // Scaled keeps fractions: 1.5 on a 10 pt font gives 15 pt.
        font.setPointSizeF(font.pointSizeF() * m_value);
        break;
    }
}

QLabel* makeHeading(const QString& text, HeadingSize size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    size.applyTo(font);
    label->setFont(font);
    return label;
}

} // namespace tavrel
