/*
 * Runs syncfs on a folder's file system through std::async, keeping the future so that start can
 * skip overlapping syncs and wait can block.
 */
#include "base/background_sync.h"

#include <QFile>

#include <chrono>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tavrel {

void BackgroundSync::start(const QString& folder) {
    if (m_running.valid() &&
        m_running.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    // std::async throws system_error when no thread can be had; the sync is then skipped.
    try {
        m_running = std::async(std::launch::async, [name = QFile::encodeName(folder)] {
            const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::syncfs(fd);
                ::close(fd);
            }
        });
    } catch (const std::system_error&) {
        m_running = {};
    }
}

void BackgroundSync::wait() {
    if (m_running.valid()) {
        m_running.wait();
    }
}

} // namespace tavrel
