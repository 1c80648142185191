#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace tavrel {

/// "Rename Sequence": the name field, filled with the present name and selected, so typing
/// replaces it. "Rename" (or Enter) hands the text to the callback, which answers whether the
/// sequence took it; a blank name changes nothing and the dialog stays, as when creating one.
/// Escape cancels.
class RenameSequenceDialog : public QDialog {
    Q_OBJECT
public:
    RenameSequenceDialog(const QString& currentName, std::function<bool(const QString&)> rename,
                         QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tryRename();

    std::function<bool(const QString&)> m_renameSequence;
    QLineEdit* m_name = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tavrel
