#pragma once

#include <QtGlobal>

class QFont;
class QLabel;
class QString;
class QWidget;

namespace tavrel {

/// The size a heading's bold font is set in: in pixels, in points, or as a factor of the
/// label's own point size.
class HeadingSize {
public:
    static HeadingSize pixels(int size) { return HeadingSize(Unit::Pixels, size); }
    static HeadingSize points(int size) { return HeadingSize(Unit::Points, size); }
    static HeadingSize scaled(qreal factor) { return HeadingSize(Unit::Scaled, factor); }

    void applyTo(QFont& font) const;

private:
    enum class Unit { Pixels, Points, Scaled };
    HeadingSize(Unit unit, qreal value) : m_unit(unit), m_value(value) {}

    Unit m_unit;
    qreal m_value;
};

/// A bold label in the size: the heading of a card, a settings section or a dialog.
QLabel* makeHeading(const QString& text, HeadingSize size, QWidget* parent);

} // namespace tavrel
