/*
 * Shows one message at a time as a frame that floats over its parent instead of taking a place in
 * its layout. `show()` fills in the text, action and colours, calls `place()` to size and position
 * the bar, raises it and starts a single-shot timer whose timeout hides it. `place()` centres the
 * bar along the parent's bottom edge and lifts it above any visible widget registered with
 * `keepClearOf()`. An event filter on the parent re-runs `place()` whenever the parent is resized
 * while the bar is showing. `triggerAction()` serves both the button and direct callers: it hides
 * the bar and runs the message's callback.
 */
#include "ui/common/message_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace tavrel {

namespace {
const QColor kDefaultBackground = QColor::fromRgba(0xFF323232);
}

MessageBar::MessageBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("messageBar"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text, 1);
    m_action = new QPushButton(this);
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setObjectName(QStringLiteral("messageAction"));
    layout->addWidget(m_action);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Calling start again in `show()` restarts this timer, so a newer message gets its full
    // duration.
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_action, &QPushButton::clicked, this, &MessageBar::triggerAction);
    if (parent != nullptr) {
        // Only the parent given here is watched; a parent set later would not re-place the bar on
        // resize.
        parent->installEventFilter(this);
    }
    QWidget::hide();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    // A hidden bar is skipped here because `show()` calls `place()` anyway before showing it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

void MessageBar::place() {
    QWidget* host = parentWidget();
    if (host == nullptr) {
        adjustSize();
        return;
    }
    // The width is the host's width minus a margin on each side, capped at kMaxWidth and never
    // negative. With a 500-pixel host it is min(468, 720) = 468. With a 20-pixel host, -12 clamps
    // to 0.
    const int width = std::max(0, std::min(host->width() - 2 * kMargin, kMaxWidth));
    // Applies the style sheet's padding and fonts before measuring, so the height accounts for
    // them.
    ensurePolished();
    // The word-wrapped label makes the height depend on the width, so the layout is asked for its
    // height at exactly the chosen width.
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    // Centred: a 500-pixel host with a 468-pixel bar gives (500 - 468) / 2 = 16.
    const int left = (host->width() - width) / 2;
    int bottom = host->height() - kMargin;
    // A QPointer reads as null once its widget is deleted, so dead or hidden entries are skipped
    // rather than removed. Each remaining widget can only lower the bottom line, never raise it.
    for (const QPointer<QWidget>& widget : std::as_const(m_keepClear)) {
        if (widget == nullptr || !widget->isVisible()) {
            continue;
        }
        // `mapTo` needs `host` to be an ancestor of `widget`, so only widgets inside the bar's
        // parent can be kept clear of.
        const QRect under(widget->mapTo(host, QPoint(0, 0)), widget->size());
        // The test matches a widget that overlaps the bar's columns (QRect::right is inclusive,
        // hence >=) and starts above the current bottom line. The bar's bottom then moves to half
        // a margin above that widget's top.
        if (under.left() < left + width && under.right() >= left && under.top() < bottom) {
            bottom = std::min(bottom, under.top() - kMargin / 2);
        }
    }
    // Never pushed off the top of a window too small for both.
    const int top = std::max(0, bottom - height);
    // With bottom 40 and height 60, top clamps to 0 and the bar overlaps whatever lies below 40.
    setGeometry(left, top, width, height);
}

void MessageBar::keepClearOf(QWidget* widget) {
    m_keepClear.append(widget);
}

void MessageBar::show(const Message& message) {
    m_text->setText(message.text);
    // The previous message's callback is replaced even when this message has none, so a stale
    // action can never run.
    m_callback = message.action;
    m_action->setText(message.actionLabel);
    m_action->setVisible(!message.actionLabel.isEmpty());
    const QColor background = message.background.value_or(kDefaultBackground);
    // The style sheet is rebuilt on every message; the HexArgb name keeps the colour's alpha
    // channel.
    setStyleSheet(QStringLiteral("#messageBar { background: %1; border-radius: 4px; }"
                                 "#messageText { color: white; }"
                                 "#messageAction { color: #90CAF9; font-weight: bold; "
                                 "border: none; padding: 4px 8px; }")
                      .arg(background.name(QColor::HexArgb)));
    place();
    QWidget::show();
    // Raised so that it stays above siblings created after the bar.
    raise();
    // A negative duration is treated as 0, which hides the bar at the timer's first chance.
    m_timer->start(std::max(0, message.durationMs));
}

QString MessageBar::text() const {
    return m_text->text();
}

QString MessageBar::actionLabel() const {
    // `isVisibleTo(this)` reports the button's own state, so the label is still returned while the
    // whole bar is hidden.
    return m_action->isVisibleTo(this) ? m_action->text() : QString();
}

void MessageBar::triggerAction() {
    // Copied first because the callback may call `show()` with a new message, which would
    // overwrite `m_callback` while it is running.
    const auto callback = m_callback;
    m_timer->stop();
    // Hidden before the callback runs, so a message the callback shows is not hidden straight
    // away.
    QWidget::hide();
    if (callback) {
        callback();
    }
}

} // namespace tavrel
