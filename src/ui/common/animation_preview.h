#pragma once

#include "model/frame_rect.h"
#include "ui/common/animation_frame_painter.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <vector>

class QLabel;
class QTimer;

namespace tavrel {

class Clock;

/// Plays a list of cells of one sheet as a looping animation at one rate: a 200 x 200 box,
/// an 8-pixel gap and two caption lines. Its owner hands it new inputs when they change.
class AnimationPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxSize = 200;

    explicit AnimationPreview(QWidget* parent = nullptr);
    AnimationPreview(const QImage& image, FrameList frames, double fps, QWidget* parent = nullptr);

    /// New inputs: a new number of cells starts again at the first; a new rate, new durations
    /// or a new number of cells restarts the timer; new cells or a new image alone keep the
    /// position and timer. durationsMs, one per cell, plays each cell for its own time; empty,
    /// every cell plays for 1000 / fps.
    void setInputs(const QImage& image, FrameList frames, double fps,
                   std::vector<double> durationsMs = {});
    /// The clock that timed cells are measured by, so a late tick catches up rather than
    /// stretching the animation; without one each tick shows the next cell.
    void setClock(const Clock* clock) { m_clock = clock; }
    /// Smooth filtering when the cell is drawn larger or smaller than it is.
    void setSmoothScaling(bool smooth);

    /// (Re)starts the frame timer from the inputs; nothing runs for no cells or a rate not
    /// above 0. Keeps the position.
    void startAnimation();
    /// The timer's tick: the next cell, after the last the first; with timed cells, as many
    /// cells as the time since the current one was shown covers, and the timer set for what is
    /// left of the one shown then.
    void advanceFrame();
    /// Whether each cell plays for its own time.
    bool timed() const { return !m_durationsMs.empty(); }

    std::int64_t currentFrame() const { return m_currentFrame; }
    /// The running frame timer, or null.
    const QTimer* frameTimer() const;
    /// True while no image or no cells are given: the box reads "No animation".
    bool showsEmptyBox() const;
    /// "Frame {index} / {last}", empty while the empty box is shown.
    QString captionText() const;
    /// "12.0 FPS", empty while the empty box is shown.
    QString rateText() const;
    const AnimationFramePainter& framePainter() const { return m_painter; }

private:
    void redraw();
    std::int64_t frameCount() const;
    /// Milliseconds the cell at this position plays, at least 1.
    std::int64_t cellMs(std::int64_t position) const;
    std::chrono::microseconds clockNow() const;
    void scheduleTimed(std::int64_t remainingMs);

    QImage m_image;
    FrameList m_frames;
    double m_fps = 0;
    std::vector<double> m_durationsMs;
    const Clock* m_clock = nullptr;
    bool m_smooth = false;
    /// When the current cell was shown, by the clock.
    std::chrono::microseconds m_shownAt{0};
    std::int64_t m_currentFrame = 0;
    QTimer* m_frameTimer = nullptr;
    AnimationFramePainter m_painter;
    QWidget* m_box = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_rate = nullptr;
};

} // namespace tavrel
