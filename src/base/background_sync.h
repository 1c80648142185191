#pragma once

#include <QString>

#include <future>

namespace tavrel {

/// Makes what has been written to a folder's file system durable on a thread of its own, while
/// the caller goes on writing, so that the sync that must come last finds less left to do. One
/// sync at a time: a request while one runs is dropped. Waits for a running sync when it goes.
class BackgroundSync {
public:
    BackgroundSync() = default;
    ~BackgroundSync() { wait(); }
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    /// Starts syncing the file system that holds the folder, unless a sync still runs or no
    /// thread can be had (the last sync covers everything anyway).
    void start(const QString& folder);
    /// Waits for a running sync.
    void wait();

private:
    std::future<void> m_running;
};

} // namespace tavrel
