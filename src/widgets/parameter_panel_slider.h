#pragma once

#include "core/parameter_rules.h"

#include <QSlider>

namespace tavrel {

/// A horizontal slider over a range of doubles, drawn from a SliderView: the view's divisions
/// become whole steps, and a view without divisions gets a fine continuous scale. Showing a
/// view never reports a move, so a value outside the range is drawn at the nearer end without
/// being written back.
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

    /// True between a mouse press on the slider and its release.
    bool isMouseDragging() const { return m_mouseDown; }

signals:
    /// The user moved the slider (mouse, keyboard or wheel) to this value.
    void valueMoved(double value);
    /// A mouse press on the slider begins a gesture; everything until dragEnded belongs to it.
    void dragStarted();
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void endMouseDrag();

    SliderView m_view;
    int m_steps = 0;
    bool m_mouseDown = false;
};

} // namespace tavrel
