#include "widgets/parameter_panel_slider.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

/// Steps given to a slider whose view has no divisions.
constexpr int kContinuousSteps = 1000;

/// Removes the error of the step arithmetic, so that step 9 of 0.1..2.0 is exactly 1.0.
double tidy(double value) {
    return std::round(value * 1e9) / 1e9;
}

} // namespace

ParameterSlider::ParameterSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTracking(true);
    setPageStep(1);
    connect(this, &QSlider::valueChanged, this,
            [this](int position) { emit valueMoved(valueAt(position)); });
}

void ParameterSlider::setView(const SliderView& view) {
    m_view = view;
    const bool hasRange = view.maximum > view.minimum;
    m_steps = !hasRange ? 0 : (view.divisions > 0 ? view.divisions : kContinuousSteps);
    {
        // Range and position changes are not the user's moves.
        const QSignalBlocker blocker(this);
        setRange(0, m_steps);
        setValue(positionFor(view.position));
    }
    // A range of one value (a sheet one pixel wide) has nowhere to move.
    setEnabled(hasRange);
    setToolTip(view.label);
    setAccessibleDescription(view.label);
    // The value label rides along while the handle is held.
    if (isSliderDown()) {
        QToolTip::showText(QCursor::pos(), view.label, this);
    }
}

double ParameterSlider::valueAt(int position) const {
    if (m_steps <= 0) {
        return m_view.minimum;
    }
    const double fraction = static_cast<double>(position) / static_cast<double>(m_steps);
    return tidy(m_view.minimum + (m_view.maximum - m_view.minimum) * fraction);
}

int ParameterSlider::positionFor(double value) const {
    if (m_steps <= 0 || !(m_view.maximum > m_view.minimum)) {
        return 0;
    }
    const double clamped = std::clamp(value, m_view.minimum, m_view.maximum);
    const double fraction = (clamped - m_view.minimum) / (m_view.maximum - m_view.minimum);
    return static_cast<int>(std::lround(fraction * m_steps));
}

void ParameterSlider::mousePressEvent(QMouseEvent* event) {
    // Announced before the press moves anything: a click on the groove is part of the gesture.
    if (!m_mouseDown) {
        m_mouseDown = true;
        emit dragStarted();
    }
    QSlider::mousePressEvent(event);
}

void ParameterSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton) {
        endMouseDrag();
    }
}

void ParameterSlider::hideEvent(QHideEvent* event) {
    // A slider hidden under the mouse never sees the release.
    endMouseDrag();
    QSlider::hideEvent(event);
}

void ParameterSlider::endMouseDrag() {
    if (m_mouseDown) {
        m_mouseDown = false;
        emit dragEnded();
    }
}

} // namespace tavrel
