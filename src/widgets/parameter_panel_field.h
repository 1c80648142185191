#pragma once

#include <QLineEdit>

namespace tavrel {

/// A number field of the parameter panel: typing is free, Enter submits, leaving does nothing.
/// The panel refills it from the workspace on every change.
class ParameterField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 60;

    explicit ParameterField(QWidget* parent = nullptr);

    /// Shows the workspace's value. Typed, unsubmitted text survives a refill whose value is
    /// the one already shown (a change elsewhere in the workspace); a new value replaces it.
    void refill(const QString& text);
    /// Shows the value, dropping whatever was typed.
    void forceRefill(const QString& text);

signals:
    /// Enter was pressed with this text.
    void submitted(const QString& text);

private:
    QString m_shown;
    bool m_filled = false;
};

} // namespace tavrel
