#pragma once

#include "model/frame_timing.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <vector>

class QPainter;

namespace tavrel {

/// The timeline row of the timing editor: one bar per entry, as wide as its share of the
/// total duration, coloured by its easing, with "F{frame}" above "{duration}ms".
class TimingTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;
    static constexpr double kGap = 2.0;

    explicit TimingTimeline(QWidget* parent = nullptr);

    /// Shows the list (shared with the editor, read at every paint).
    void setTimings(FrameTimingList timings);

    /// The bars of the entries in a row of the given size; each bar is followed by the gap.
    static std::vector<QRectF> barRects(const std::vector<FrameTimingPtr>& timings,
                                        const QSizeF& size);
    /// Paints the bars into the rectangle with texts in the given colour.
    static void paint(QPainter& painter, const QRectF& area,
                      const std::vector<FrameTimingPtr>& timings, const QColor& textColor);

    QSize sizeHint() const override { return QSize(400, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameTimingList m_timings;
};

} // namespace tavrel
