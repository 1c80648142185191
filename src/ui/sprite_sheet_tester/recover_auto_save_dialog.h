#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavrel {

/// "Recover Auto-Save?": asks whether to restore the auto-saved sprite sheet tester. "Yes" accepts,
/// "No" rejects, and closing it any other way counts as no. It opens with the focus on "Yes",
/// so Enter restores and Escape declines. Open it with open(); the answer arrives through
/// finished().
class RecoverAutoSaveDialog : public QDialog {
    Q_OBJECT
public:
    RecoverAutoSaveDialog(const QString& title, const QString& text, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    QPushButton* yesButton() const { return m_yes; }
    QPushButton* noButton() const { return m_no; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};

} // namespace tavrel
