/*
 * Builds the cards that group a screen's controls and lays out their contents. The constructor
 * picks the edge by Look: the style's panel frame, a style sheet scoped to the card's own object
 * name, or only a dynamic property that the screen's style sheet matches through filledStyleRule.
 * addColumn then gives the card its padded vertical layout, and addHeaderRow puts a heading and a
 * stretch into that layout.
 */
#include "ui/common/card_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

namespace {
constexpr int kCardPadding = 16;
/// The property the Filled cards carry for filledStyleRule() to find them.
constexpr char kFilledProperty[] = "filledCard";
} // namespace

CardFrame::CardFrame(const QString& objectName, Look look, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    switch (look) {
    case Look::Panel:
        setFrameShape(QFrame::StyledPanel);
        break;
    case Look::Outlined:
        // The #name selector limits the rule to this card, so child QFrames do not get the border.
        setStyleSheet(QStringLiteral("#%1 { border: 1px solid palette(mid); border-radius: 8px; }")
                          .arg(objectName));
        break;
    case Look::Filled:
        setProperty(kFilledProperty, true);
        break;
    }
}

QString CardFrame::filledStyleRule(bool dark) {
    const QString fill = dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#FFFFFF");
    const QString border = dark ? QStringLiteral("#3A3A3A") : QStringLiteral("#E0E0E0");
    return QStringLiteral("QFrame[%1=\"true\"] { background: %2; border: 1px solid %3; "
                          "border-radius: 8px; }")
        .arg(QLatin1String(kFilledProperty), fill, border);
}

QVBoxLayout* CardFrame::addColumn(int spacing) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    column->setSpacing(spacing);
    return column;
}

QHBoxLayout* CardFrame::addHeaderRow(QVBoxLayout* column, const QString& title, HeadingSize size) {
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    row->addWidget(makeHeading(title, size, this));
    row->addStretch(1);
    return row;
}

} // namespace tavrel
