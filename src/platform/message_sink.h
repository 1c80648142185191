#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace tavrel {

/// A transient message at the bottom of the window.
struct Message {
    QString text;
    int durationMs = 4000;
    QString actionLabel; ///< empty: no action
    std::function<void()> action;
    std::optional<QColor> background;
};

/// Where operations report to the user.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const Message& message) = 0;
};

} // namespace tavrel
