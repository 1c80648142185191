#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavrel {

/// A dialog that reads top to bottom: an optional bold title, a body that scrolls up and down,
/// and one "Close" button under it that closes the dialog.
class ScrollingDialog : public QDialog {
    Q_OBJECT
public:
    /// A dialog with the window title, first opened at the size, with the margins around its
    /// rows.
    ScrollingDialog(const QString& windowTitle, const QSize& size, const QMargins& margins,
                    QWidget* parent = nullptr);

    /// Puts a bold title in the pixel size above the body.
    QLabel* addTitle(const QString& text, int pixelSize);
    /// The widget inside the scroll area that holds the dialog's contents; it has no layout
    /// until the dialog gives it one.
    QWidget* body() const { return m_body; }
    /// Puts the "Close" button under the body. Called once the body is filled, so that the
    /// body's controls come first in the focus order and the dialog opens with its focus there.
    QPushButton* addCloseButton();

private:
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace tavrel
