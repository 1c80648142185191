#pragma once

#include "platform/message_sink.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace tavrel {

/// The transient message strip at the bottom of the window: one message at a time, hidden
/// again after its duration. A newer message replaces the one shown. It floats over the
/// bottom of its parent, centred and above everything else there, so showing and hiding it
/// never moves the layout below it; it sits above the controls it is told to keep clear of,
/// so that it never hides a button the user is about to press.
class MessageBar : public QFrame, public MessageSink {
    Q_OBJECT
public:
    explicit MessageBar(QWidget* parent = nullptr);

    void show(const Message& message) override;

    QString text() const;
    /// The action button's label; empty when the message has no action.
    QString actionLabel() const;
    /// Runs the current message's action and hides the bar, as a press of its button does.
    void triggerAction();
    /// While `widget` is visible and lies under the bar, the bar sits above it instead.
    void keepClearOf(QWidget* widget);

    /// Distance from the parent's edges.
    static constexpr int kMargin = 16;
    /// The widest the bar becomes in a wide window.
    static constexpr int kMaxWidth = 720;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Sizes the bar for its text and puts it at the bottom centre of the parent.
    void place();

    QLabel* m_text = nullptr;
    QPushButton* m_action = nullptr;
    QTimer* m_timer = nullptr;
    std::function<void()> m_callback;
    QList<QPointer<QWidget>> m_keepClear;
};

} // namespace tavrel
