/*
 * Helpers for the frame sequence cards: a framed, rounded style keyed to the card's object name,
 * and labels built with a chosen font size and weight.
 */
#include "ui/frame_sequence/sequence_card_style.h"

#include <QFrame>
#include <QLabel>

namespace tavrel {

void styleSequenceCard(QFrame* card, const QString& objectName) {
    card->setObjectName(objectName);
    // The ID selector applies the border only to the card named here, not to the widgets inside
    // it.
    card->setStyleSheet(
        QStringLiteral("#%1 { border: 1px solid palette(mid); border-radius: 8px; }")
            .arg(objectName));
}

QLabel* makeSizedLabel(const QString& text, int pointSize, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLabel* makeCardHeading(const QString& text, QWidget* parent) {
    // A heading is an 18-point bold sized label.
    return makeSizedLabel(text, 18, true, parent);
}

} // namespace tavrel
