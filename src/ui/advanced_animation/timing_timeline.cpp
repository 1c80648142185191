/*
 * Draws the timing editor's row of bars. barRects is a pure layout step: it takes the row width,
 * minus one gap per entry, and splits it among the entries by the timelineWeight of each duration.
 * paint draws one rounded bar per rectangle, filled with its easing's colour and labelled with two
 * clipped lines of text. The widget keeps the shared list given to setTimings and reads it again
 * at every paint, so changes made to those records in place show after an update().
 */
#include "ui/advanced_animation/timing_timeline.h"

#include "model/frame_timing_edit.h"
#include "ui/common/theme.h"

#include <QPainter>

#include <algorithm>

namespace tavrel {

namespace {
const QColor kBarBorder = QColor::fromRgba(0xFF9E9E9E);
constexpr double kCorner = 4.0;
} // namespace

TimingTimeline::TimingTimeline(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timingTimeline"));
    // The height is fixed at kHeight and only the width stretches, so the bars always span the
    // card's full width.
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimingTimeline::setTimings(FrameTimingList timings) {
    m_timings = std::move(timings);
    update();
}

std::vector<QRectF> TimingTimeline::barRects(const std::vector<FrameTimingPtr>& timings,
                                             const QSizeF& size) {
    std::vector<QRectF> bars;
    if (timings.empty()) {
        return bars;
    }
    const double n = static_cast<double>(timings.size());
    // One gap is reserved for every entry, the last one included, and the remaining room is
    // floored at zero for very narrow widgets. For example, a width of 400 with three entries
    // whose weights are 1, 1 and 2 leaves 394, giving widths of 98.5, 98.5 and 197 at x = 0, 100.5
    // and 201.
    const double room = std::max(0.0, size.width() - kGap * n);
    double weightSum = 0.0;
    for (const auto& t : timings) {
        weightSum += static_cast<double>(timelineWeight(t->durationMs));
    }
    double x = 0.0;
    for (const auto& t : timings) {
        // Without any weight (durations read from an old record) the bars share equally.
        const double share = weightSum > 0.0
                                 ? static_cast<double>(timelineWeight(t->durationMs)) / weightSum
                                 : 1.0 / n;
        const double w = room * share;
        bars.emplace_back(x, 0.0, w, size.height());
        x += w + kGap;
    }
    return bars;
}

void TimingTimeline::paint(QPainter& painter, const QRectF& area,
                           const std::vector<FrameTimingPtr>& timings, const QColor& textColor) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont frameFont = painter.font();
    frameFont.setPixelSize(10);
    frameFont.setBold(true);
    QFont durationFont = painter.font();
    durationFont.setPixelSize(9);
    // The rectangles are laid out from (0,0) and moved to the area's top-left corner here, so
    // paint can draw into any rectangle and not just the widget's own.
    const std::vector<QRectF> bars = barRects(timings, area.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        const QRectF bar = bars[i].translated(area.topLeft());
        // bars has one rectangle per entry, so bars[i] and timings[i] describe the same entry.
        const FrameTiming& t = *timings[i];
        painter.setPen(QPen(kBarBorder, 1));
        painter.setBrush(QColor::fromRgba(getEasingColor(t.easingType)));
        // Pulling the edges in by half a pixel puts the 1-pixel border on whole pixels inside the
        // bar, so it is not blurred or cut off.
        painter.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);

        painter.save();
        // The clip keeps the labels of a narrow bar from spilling onto its neighbours.
        painter.setClipRect(bar.adjusted(1, 1, -1, -1));
        painter.setPen(textColor);
        const QRectF upper(bar.left(), bar.top(), bar.width(), bar.height() / 2);
        const QRectF lower(bar.left(), bar.center().y(), bar.width(), bar.height() / 2);
        painter.setFont(frameFont);
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("F%1").arg(t.frameIndex));
        painter.setFont(durationFont);
        painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop,
                         durationText(t.durationMs) + QStringLiteral("ms"));
        painter.restore();
    }
    painter.restore();
}

void TimingTimeline::paintEvent(QPaintEvent*) {
    // Until setTimings is given a list that is not null, the widget paints nothing.
    if (!m_timings) {
        return;
    }
    QPainter painter(this);
    // The bars are light in both themes, so their texts are black in the dark one.
    const QColor text =
        isDarkPalette(palette()) ? QColor(Qt::black) : palette().color(QPalette::WindowText);
    paint(painter, QRectF(rect()), *m_timings, text);
}

} // namespace tavrel
