#pragma once

#include <QComboBox>

namespace tavrel {

/// A drop-down list that takes the mouse wheel only while it has the keyboard focus, so a
/// wheel turned over it on the way elsewhere never switches its entry. Without the focus the
/// wheel goes on to the widgets around it.
class FocusWheelComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FocusWheelComboBox(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    /// The list is about to open: entries may still be refreshed.
    void popupAboutToShow();

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace tavrel
