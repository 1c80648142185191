#include "ui/common/focus_wheel_combo_box.h"

#include <QWheelEvent>

namespace tavrel {

FocusWheelComboBox::FocusWheelComboBox(QWidget* parent) : QComboBox(parent) {
    // The default WheelFocus would hand the list the focus on the first wheel step.
    setFocusPolicy(Qt::StrongFocus);
}

void FocusWheelComboBox::showPopup() {
    emit popupAboutToShow();
    QComboBox::showPopup();
}

void FocusWheelComboBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace tavrel
