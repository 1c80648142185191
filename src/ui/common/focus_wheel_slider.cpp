#include "ui/common/focus_wheel_slider.h"

#include <QWheelEvent>

namespace tavrel {

FocusWheelSlider::FocusWheelSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {
    // The default WheelFocus would hand the slider the focus on the first wheel step.
    setFocusPolicy(Qt::StrongFocus);
}

void FocusWheelSlider::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
    // The page around must not scroll as well once the slider has taken a step.
    event->accept();
}

} // namespace tavrel
