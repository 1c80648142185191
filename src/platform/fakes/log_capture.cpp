/*
 * Swaps in a handler that appends every Qt log message to one global, mutex-guarded list while a
 * capture lives, and restores the previous handler when it ends.
 */
#include "platform/fakes/log_capture.h"

#include <QMutex>

namespace tavrel {

namespace {
QMutex g_mutex;
QStringList g_lines;

void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&g_mutex);
    g_lines << message;
}
} // namespace

LogCapture::LogCapture() {
    QMutexLocker lock(&g_mutex);
    // Cleared first, so a capture sees only the messages logged after it began.
    g_lines.clear();
    m_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::lines() const {
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

bool LogCapture::contains(const QString& part) const {
    const auto all = lines();
    for (const auto& line : all) {
        if (line.contains(part)) {
            return true;
        }
    }
    return false;
}

} // namespace tavrel
