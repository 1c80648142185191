#pragma once

#include <QDialog>

class QPushButton;

namespace tavrel {

/// "Delete Sequence?": asks before a sequence is removed. Accepted by "Delete".
class DeleteSequenceDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeleteSequenceDialog(const QString& sequenceName, QWidget* parent = nullptr);

    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tavrel
