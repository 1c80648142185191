#pragma once

#include <QObject>

class QDialog;

namespace tavrel {

/// Makes a dialog close when the user clicks anywhere outside it, while input to the rest of
/// the program is held back as long as the dialog is shown. Used instead of window
/// modality, which would drop those clicks before they could close the dialog.
class OutsideClickCloser : public QObject {
    Q_OBJECT
public:
    /// Belongs to the dialog and watches the application while it exists.
    explicit OutsideClickCloser(QDialog* dialog);

    /// Shows the dialog with the closer in place.
    static void openDismissible(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_dialog;
    /// The press that closed the dialog was held back; so is its release.
    bool m_holdRelease = false;
};

} // namespace tavrel
