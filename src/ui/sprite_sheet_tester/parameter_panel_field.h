#pragma once

#include <QLineEdit>

namespace tavrel {

/// A number field of the parameter panel: typing is free, Enter submits, leaving does nothing.
/// The panel refills it from the sprite sheet tester on every change.
///
/// The undo and redo keys undo typing only while there is typing to undo: once the text has
/// been submitted (or refilled), they go to the window's history shortcuts.
class ParameterField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 60;

    explicit ParameterField(QWidget* parent = nullptr);

    /// Shows the sprite sheet tester's value. Typed, unsubmitted text survives a refill whose value
    /// is the one already shown (a change elsewhere in the sprite sheet tester); a new value
    /// replaces it.
    void refill(const QString& text);
    /// Shows the value, dropping whatever was typed.
    void forceRefill(const QString& text);

    /// True while the field holds typed text that was neither submitted nor replaced.
    bool isBeingEdited() const { return isModified(); }

signals:
    /// Enter was pressed with this text.
    void submitted(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    QString m_shown;
    bool m_filled = false;
};

} // namespace tavrel
