#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace tavrel {

/// Gives a card of the frame sequence screen its name and its framed, rounded look.
void styleSequenceCard(QFrame* card, const QString& objectName);

/// A card heading: 18 points, bold.
QLabel* makeCardHeading(const QString& text, QWidget* parent);

/// A label in the given point size, bold or not.
QLabel* makeSizedLabel(const QString& text, int pointSize, bool bold, QWidget* parent);

} // namespace tavrel
