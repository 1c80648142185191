#pragma once

#include <QSlider>

namespace tavrel {

/// A slider that takes the mouse wheel only while it has the keyboard focus, so a wheel turned
/// over it while the page scrolls never changes its value. Without the focus the wheel goes on
/// to the widgets around it; a click or Tab gives it the focus.
class FocusWheelSlider : public QSlider {
    Q_OBJECT
public:
    explicit FocusWheelSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace tavrel
