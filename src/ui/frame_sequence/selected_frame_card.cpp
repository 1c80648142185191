/*
 * Card showing the selected cell's index, grid row and column, and rectangle in three selectable
 * labels. It stays hidden until setCell gets a value. setCell both shows or hides the card and
 * writes the three texts, and the text getters read those labels back.
 */
#include "ui/frame_sequence/selected_frame_card.h"

#include "base/rounding.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

SelectedFrameCard::SelectedFrameCard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("selectedFrameCard"));
    // The tint stays light in both themes, so the text on it is black.
    setStyleSheet(QStringLiteral("#selectedFrameCard { background: #FFF9C4; border-radius: 8px; }"
                                 "#selectedFrameCard QLabel { color: black; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto* heading = new QLabel(QStringLiteral("Selected Frame Info:"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    m_index = new QLabel(this);
    m_position = new QLabel(this);
    m_rectangle = new QLabel(this);
    // Makes each value selectable with the mouse, so it can be copied.
    for (QLabel* label : {m_index, m_position, m_rectangle}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }
    // Starts hidden, so nothing shows before the first setCell with a cell.
    hide();
}

void SelectedFrameCard::setCell(const std::optional<FrameRect>& cell) {
    // An empty optional hides the card and returns early, leaving the old texts in the labels.
    setVisible(cell.has_value());
    if (!cell) {
        return;
    }
    m_index->setText(QStringLiteral("Index: %1").arg(cell->index));
    m_position->setText(
        QStringLiteral("Position: Row %1, Column %2").arg(cell->row).arg(cell->col));
    // Each coordinate and size goes through truncToInt before it is shown.
    m_rectangle->setText(QStringLiteral("Rectangle: x=%1, y=%2, w=%3, h=%4")
                             .arg(truncToInt(cell->left))
                             .arg(truncToInt(cell->top))
                             .arg(truncToInt(cell->width()))
                             .arg(truncToInt(cell->height())));
}

QString SelectedFrameCard::indexText() const {
    return m_index->text();
}

QString SelectedFrameCard::positionText() const {
    return m_position->text();
}

QString SelectedFrameCard::rectangleText() const {
    return m_rectangle->text();
}

} // namespace tavrel
