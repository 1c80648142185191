#pragma once

#include "ui/common/heading_label.h"

#include <QFrame>

class QHBoxLayout;
class QVBoxLayout;

namespace tavrel {

/// A card: a named panel that holds one group of a screen's controls, usually under a bold
/// heading.
class CardFrame : public QFrame {
    Q_OBJECT
public:
    /// How the card's edge and face are drawn.
    enum class Look {
        /// The desktop style's panel outline.
        Panel,
        /// A 1 px outline in the palette's mid shade with 8 px corners, drawn by the card's own
        /// style sheet.
        Outlined,
        /// White (dark grey in the dark theme) with a light outline and 8 px corners, drawn by
        /// filledStyleRule() in the style sheet of the screen that holds the card, so that the
        /// screen's own rules for a single card still win over it.
        Filled,
    };

    CardFrame(const QString& objectName, Look look, QWidget* parent = nullptr);

    /// The rule that paints every Filled card under a screen, for that screen's style sheet.
    static QString filledStyleRule(bool dark);

    /// Lays the card out as one column, padded 16 px on every side, with the spacing between
    /// its rows.
    QVBoxLayout* addColumn(int spacing);
    /// Appends a row to the column: the heading, then free room; the caller appends the card's
    /// buttons after it.
    QHBoxLayout* addHeaderRow(QVBoxLayout* column, const QString& title, HeadingSize size);
};

} // namespace tavrel
