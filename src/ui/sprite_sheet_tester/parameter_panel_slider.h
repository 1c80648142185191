#pragma once

#include "model/parameter_rules.h"

#include <QSlider>

class QLabel;
class QTimer;

namespace tavrel {

/// A horizontal slider over a range of doubles, drawn from a SliderView: the view's divisions
/// become whole steps, and a view without divisions gets a fine continuous scale. Showing a
/// view never reports a move, so a value outside the range is drawn at the nearer end without
/// being written back.
///
/// The wheel moves the slider only while it has the keyboard focus; otherwise the wheel goes
/// on to the scrolling panel around it. While the handle is held, the value label rides above
/// it.
class ParameterSlider : public QSlider {
    Q_OBJECT
public:
    explicit ParameterSlider(QWidget* parent = nullptr);

    /// Shows the view; emits nothing.
    void setView(const SliderView& view);
    const SliderView& view() const { return m_view; }

    /// The value a step position stands for.
    double valueAt(int position) const;
    /// The step position nearest to a value (clamped to the range).
    int positionFor(double value) const;

    /// True during a gesture: a mouse drag, or a burst of wheel steps.
    bool isInGesture() const { return m_mouseDown || m_wheelBurst; }
    /// The value label shown above the handle while it is held; null until first shown.
    QLabel* valueBubble() const { return m_bubble; }

    /// Wheel steps closer together than this belong to one burst.
    static constexpr int kWheelBurstGapMs = 500;

signals:
    /// The user moved the slider (mouse, keyboard or wheel) to this value.
    void valueMoved(double value);
    /// A gesture begins: a mouse press on the slider, or the first wheel step of a burst.
    /// Everything until dragEnded belongs to it.
    void dragStarted();
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void endMouseDrag();
    void endWheelBurst();
    void showValueBubble();
    void hideValueBubble();

    SliderView m_view;
    int m_steps = 0;
    bool m_mouseDown = false;
    bool m_wheelBurst = false;
    QTimer* m_wheelBurstTimer = nullptr;
    QLabel* m_bubble = nullptr;
};

} // namespace tavrel
