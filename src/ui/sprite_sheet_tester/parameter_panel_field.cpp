#include "ui/sprite_sheet_tester/parameter_panel_field.h"

#include <QKeyEvent>

namespace tavrel {

namespace {

bool isHistoryKey(const QKeyEvent& key) {
    const QKeyCombination combination = key.keyCombination();
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Z) ||
           combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

} // namespace

ParameterField::ParameterField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // What was submitted is no longer "being typed": the next refill shows the value.
        setModified(false);
        emit submitted(text());
    });
}

bool ParameterField::event(QEvent* event) {
    // Left unclaimed, the key reaches the window's undo and redo shortcuts.
    if (event->type() == QEvent::ShortcutOverride && !isBeingEdited() &&
        isHistoryKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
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
