#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tavrel {

/// "Save Preset": asks for a name. "Save" accepts only a name that is not blank once trimmed;
/// Enter in the field does nothing. Open it with open() and listen to nameAccepted.
class SavePresetDialog : public QDialog {
    Q_OBJECT
public:
    explicit SavePresetDialog(QWidget* parent = nullptr);

    /// The typed name, trimmed.
    QString presetName() const;

    QLineEdit* nameField() const { return m_name; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    /// "Save" was pressed with a name that is not blank; the dialog is then accepted.
    void nameAccepted(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void trySave();

    QLineEdit* m_name = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tavrel
