#pragma once

#include <QStringList>
#include <QtGlobal>

namespace tavrel {

/// Collects the diagnostic log while it lives (one at a time).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& part) const;

private:
    QtMessageHandler m_previous;
};

} // namespace tavrel
