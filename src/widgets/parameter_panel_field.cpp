#include "widgets/parameter_panel_field.h"

namespace tavrel {

ParameterField::ParameterField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // What was submitted is no longer "being typed": the next refill shows the value.
        setModified(false);
        emit submitted(text());
    });
}

void ParameterField::refill(const QString& text) {
    // Typed text counts as being typed until it is submitted or replaced, whether or not the
    // field still has the focus, so a refresh caused elsewhere never eats a half-typed value.
    if (m_filled && isModified() && text == m_shown) {
        return;
    }
    forceRefill(text);
}

void ParameterField::forceRefill(const QString& text) {
    m_filled = true;
    m_shown = text;
    if (QLineEdit::text() != text) {
        setText(text);
    }
    setModified(false);
}

} // namespace tavrel
