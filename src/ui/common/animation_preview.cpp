/*
 * Plays cells of a sheet in a fixed box with two caption labels beneath it. Inputs arrive through
 * the constructor or setInputs. startAnimation replaces the single QTimer, which either ticks
 * steadily at the rate's period or, when per-cell durations are given, fires once per cell and is
 * rescheduled by advanceFrame. Every change ends in redraw, which builds a new
 * AnimationFramePainter for the current cell and repaints the PreviewBox only when the painter
 * differs. PreviewBox paints through a reference to the preview that owns it.
 */
#include "ui/common/animation_preview.h"

#include "base/rounding.h"
#include "model/preview_texts.h"
#include "platform/clock.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrel {

namespace {

const QColor kBorder = QColor::fromRgba(0xFF9E9E9E);
const QColor kEmptyFill = QColor::fromRgba(0xFFE0E0E0);

/// The 200 x 200 box: the cell on white, or the grey "No animation" box.
class PreviewBox : public QWidget {
public:
    PreviewBox(const AnimationPreview& preview, QWidget* parent)
        : QWidget(parent), m_preview(preview) {
        setFixedSize(AnimationPreview::kBoxSize, AnimationPreview::kBoxSize);
        setObjectName(QStringLiteral("previewBox"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF box(0, 0, width(), height());
        if (m_preview.showsEmptyBox()) {
            p.fillRect(box, kEmptyFill);
            p.setPen(Qt::black);
            p.drawText(box, Qt::AlignCenter, QStringLiteral("No animation"));
            return;
        }
        p.fillRect(box, Qt::white);
        m_preview.framePainter().paint(p, box.size());
        p.setPen(QPen(kBorder, 1));
        p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    const AnimationPreview& m_preview;
};

} // namespace

AnimationPreview::AnimationPreview(QWidget* parent)
    : AnimationPreview(QImage(), nullptr, 0, parent) {}

AnimationPreview::AnimationPreview(const QImage& image, FrameList frames, double fps,
                                   QWidget* parent)
    : QWidget(parent), m_image(image), m_frames(std::move(frames)), m_fps(fps) {
    setObjectName(QStringLiteral("animationPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_box = new PreviewBox(*this, this);
    column->addWidget(m_box);
    column->addSpacing(8);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("previewCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    bold.setPointSize(12);
    m_caption->setFont(bold);
    column->addWidget(m_caption, 0, Qt::AlignHCenter);
    m_rate = new QLabel(this);
    m_rate->setObjectName(QStringLiteral("previewRate"));
    QFont small = m_rate->font();
    small.setPointSize(10);
    m_rate->setFont(small);
    column->addWidget(m_rate, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    startAnimation();
    // redraw comes last because it uses the labels and the box created above.
    redraw();
}

std::int64_t AnimationPreview::frameCount() const {
    return m_frames ? static_cast<std::int64_t>(m_frames->size()) : 0;
}

const QTimer* AnimationPreview::frameTimer() const {
    return m_frameTimer;
}

void AnimationPreview::setInputs(const QImage& image, FrameList frames, double fps,
                                 std::vector<double> durationsMs) {
    const std::int64_t oldCount = frameCount();
    const double oldFps = m_fps;
    m_image = image;
    m_frames = std::move(frames);
    m_fps = fps;
    const bool durationsChanged = durationsMs != m_durationsMs;
    m_durationsMs = std::move(durationsMs);
    const bool countChanged = frameCount() != oldCount;
    if (countChanged || m_currentFrame >= frameCount()) {
        m_currentFrame = 0;
    }
    if (countChanged || fps != oldFps || durationsChanged) {
        startAnimation();
    }
    redraw();
}

void AnimationPreview::setSmoothScaling(bool smooth) {
    if (smooth != m_smooth) {
        m_smooth = smooth;
        redraw();
    }
}

std::int64_t AnimationPreview::cellMs(std::int64_t position) const {
    // A negative position converts to a huge size_t, so it falls back to 0 ms like a position past
    // the list, and then to the 1 ms floor.
    const auto at = static_cast<size_t>(position);
    const double ms = at < m_durationsMs.size() ? m_durationsMs[at] : 0.0;
    return std::max<std::int64_t>(1, roundHalfAway(ms));
}

std::chrono::microseconds AnimationPreview::clockNow() const {
    return m_clock != nullptr ? std::chrono::duration_cast<std::chrono::microseconds>(
                                    m_clock->now().time_since_epoch())
                              : std::chrono::microseconds(0);
}

void AnimationPreview::scheduleTimed(std::int64_t remainingMs) {
    m_frameTimer->setSingleShot(true);
    // The interval is clamped between 1 ms and 2^30 ms, so the int interval is never zero or
    // negative and never overflows.
    m_frameTimer->setInterval(static_cast<int>(std::clamp<std::int64_t>(remainingMs, 1, 1 << 30)));
    m_frameTimer->start();
}

void AnimationPreview::startAnimation() {
    // The previous timer is stopped and handed to deleteLater, so it fires no more ticks and is
    // freed by the event loop.
    if (m_frameTimer != nullptr) {
        m_frameTimer->stop();
        m_frameTimer->deleteLater();
        m_frameTimer = nullptr;
    }
    // Untimed playback needs a positive rate; the test !(m_fps > 0) also stops a NaN rate.
    if (frameCount() == 0 || (!timed() && !(m_fps > 0))) {
        return;
    }
    m_frameTimer = new QTimer(this);
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    connect(m_frameTimer, &QTimer::timeout, this, &AnimationPreview::advanceFrame);
    if (timed()) {
        m_shownAt = clockNow();
        scheduleTimed(cellMs(m_currentFrame));
        return;
    }
    m_frameTimer->setInterval(static_cast<int>(previewPeriodMs(m_fps)));
    m_frameTimer->start();
}

void AnimationPreview::advanceFrame() {
    const std::int64_t n = frameCount();
    if (n == 0) {
        return;
    }
    if (!timed()) {
        // The double modulo keeps the result in 0..n-1 even if the position were negative.
        m_currentFrame = ((m_currentFrame + 1) % n + n) % n;
        redraw();
        return;
    }
    // The cells the elapsed time covers are passed over; a tick that comes late, or a clock
    // that stands still, neither stretches nor skips the animation.
    const std::chrono::microseconds now = clockNow();
    // Without a clock, elapsed is the current cell's length, so exactly one cell is passed.
    std::int64_t elapsedMs = m_clock != nullptr
                                 ? std::max<std::int64_t>(0, (now - m_shownAt).count() / 1000)
                                 : cellMs(m_currentFrame);
    std::int64_t loopMs = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        loopMs += cellMs(i);
    }
    // Durations of 100, 200 and 300 ms give loopMs 600. At cell 0 with 1350 ms elapsed, 1350 >=
    // 700, so elapsed becomes 100 + 1250 % 600 = 150. Whole loops are dropped, and the loop below
    // moves to cell 1 with 50 ms of it used.
    if (elapsedMs >= loopMs + cellMs(m_currentFrame)) {
        elapsedMs = cellMs(m_currentFrame) + (elapsedMs - cellMs(m_currentFrame)) % loopMs;
    }
    bool moved = false;
    while (elapsedMs >= cellMs(m_currentFrame)) {
        elapsedMs -= cellMs(m_currentFrame);
        m_currentFrame = (m_currentFrame + 1) % n;
        moved = true;
    }
    // Back-dating m_shownAt by the leftover keeps the next deadline tied to when the cell really
    // began.
    m_shownAt = now - std::chrono::milliseconds(elapsedMs);
    if (m_frameTimer != nullptr) {
        // The timer is set for the rest of the cell: 200 - 50 = 150 ms in the example above.
        scheduleTimed(cellMs(m_currentFrame) - elapsedMs);
    }
    if (moved) {
        redraw();
    }
}

bool AnimationPreview::showsEmptyBox() const {
    return m_image.isNull() || frameCount() == 0;
}

QString AnimationPreview::captionText() const {
    return m_caption->isHidden() ? QString() : m_caption->text();
}

QString AnimationPreview::rateText() const {
    return m_rate->isHidden() ? QString() : m_rate->text();
}

void AnimationPreview::redraw() {
    if (showsEmptyBox()) {
        // The painter is reset, so the next redraw that has inputs compares against an empty
        // painter and repaints.
        m_painter = AnimationFramePainter();
        m_caption->hide();
        m_rate->hide();
        m_box->update();
        return;
    }
    if (m_currentFrame < 0 || m_currentFrame >= frameCount()) {
        m_currentFrame = 0;
    }
    const FrameRect& cell = (*m_frames)[static_cast<std::size_t>(m_currentFrame)];
    AnimationFramePainter next(m_image, cell, m_smooth);
    // A redraw that does not move the animation paints nothing new.
    if (next.shouldRepaint(m_painter) || m_caption->isHidden()) {
        m_painter = std::move(next);
        m_box->update();
    }
    m_caption->setText(previewCaption(m_currentFrame, frameCount(), cell.index));
    m_rate->setText(timed() ? QStringLiteral("Frame timings") : previewRateText(m_fps));
    m_caption->show();
    m_rate->show();
}

} // namespace tavrel
