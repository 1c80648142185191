#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavrel {

/// "Create Sequence": a name, an optional description and the selected cells. "Create" (or
/// Enter in the name field) hands the texts to the callback, which answers whether the
/// sequence was made; a blank name makes nothing and the dialog stays. Escape cancels.
class CreateSequenceDialog : public QDialog {
    Q_OBJECT
public:
    CreateSequenceDialog(
        const QString& selectedFramesText,
        std::function<bool(const QString& name, const QString& description)> create,
        QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tryCreate();

    std::function<bool(const QString&, const QString&)> m_createSequence;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tavrel
