#include "ui/sprite_sheet_tester/parameter_panel_slider.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

/// Steps given to a slider whose view has no divisions.
constexpr int kContinuousSteps = 1000;

/// Gap between the value label and the top of the slider.
constexpr int kBubbleGap = 4;

/// Removes the error of the step arithmetic, so that step 9 of 0.1..2.0 is exactly 1.0.
double tidy(double value) {
    return std::round(value * 1e9) / 1e9;
}

} // namespace

ParameterSlider::ParameterSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTracking(true);
    setPageStep(1);
    // Never WheelFocus: a wheel turned over the slider must not take the focus (and the value)
    // from the panel being scrolled.
    setFocusPolicy(Qt::StrongFocus);
    m_wheelBurstTimer = new QTimer(this);
    m_wheelBurstTimer->setSingleShot(true);
    m_wheelBurstTimer->setInterval(kWheelBurstGapMs);
    connect(m_wheelBurstTimer, &QTimer::timeout, this, &ParameterSlider::endWheelBurst);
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
        showValueBubble();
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
    // A wheel burst under way ends here: the press starts a gesture of its own.
    endWheelBurst();
    if (!m_mouseDown) {
        m_mouseDown = true;
        emit dragStarted();
    }
    QSlider::mousePressEvent(event);
    if (isSliderDown()) {
        showValueBubble();
    }
}

void ParameterSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton) {
        endMouseDrag();
    }
}

void ParameterSlider::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() || !isEnabled()) {
        // Not ours: the scroll area around the panel scrolls instead.
        event->ignore();
        return;
    }
    if (!isInGesture()) {
        m_wheelBurst = true;
        emit dragStarted();
    }
    QSlider::wheelEvent(event);
    // The scroll area must not scroll as well once the slider has taken a step.
    event->accept();
    if (m_wheelBurst) {
        m_wheelBurstTimer->start();
    }
}

void ParameterSlider::focusOutEvent(QFocusEvent* event) {
    endWheelBurst();
    QSlider::focusOutEvent(event);
}

void ParameterSlider::hideEvent(QHideEvent* event) {
    // A slider hidden under the mouse never sees the release.
    endMouseDrag();
    endWheelBurst();
    QSlider::hideEvent(event);
}

void ParameterSlider::endMouseDrag() {
    hideValueBubble();
    if (m_mouseDown) {
        m_mouseDown = false;
        emit dragEnded();
    }
}

void ParameterSlider::endWheelBurst() {
    m_wheelBurstTimer->stop();
    if (m_wheelBurst) {
        m_wheelBurst = false;
        emit dragEnded();
    }
}

void ParameterSlider::showValueBubble() {
    if (m_bubble == nullptr) {
        // A window of its own, so it may stand above the slider's edge of the panel.
        m_bubble = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_bubble->setObjectName(QStringLiteral("sliderValueBubble"));
        m_bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_bubble->setAttribute(Qt::WA_ShowWithoutActivating);
        m_bubble->setStyleSheet(QStringLiteral("QLabel { background: #616161; color: white; "
                                               "border-radius: 4px; padding: 2px 6px; }"));
    }
    m_bubble->setText(m_view.label);
    m_bubble->adjustSize();
    // Above the handle, so it never covers the lines under the slider.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint anchor = mapToGlobal(QPoint(handle.center().x(), 0));
    m_bubble->move(anchor.x() - m_bubble->width() / 2,
                   anchor.y() - m_bubble->height() - kBubbleGap);
    m_bubble->show();
}

void ParameterSlider::hideValueBubble() {
    if (m_bubble != nullptr) {
        m_bubble->hide();
    }
}

} // namespace tavrel
