#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace tavrel {

/// The error text of an export that stopped because the user cancelled it. Never shown.
inline const QString kExportCancelled = QStringLiteral("Export cancelled");

/// The progress of one running export, shared by the worker that does it and the window that
/// shows it: frames done of the total, and the user's request to stop. Safe to use from both
/// threads.
///
/// A cancel is honoured only while frames are still being made: the worker calls
/// beginCommit() before it writes anything, and from then on cancel() is refused, so an export
/// either writes its files completely or writes nothing.
class ExportProgress {
public:
    /// Called on the worker's thread after each frame, with done and total.
    using Observer = std::function<void(std::int64_t, std::int64_t)>;

    explicit ExportProgress(std::int64_t total = 0, Observer observer = {})
        : m_total(total), m_observer(std::move(observer)) {}

    std::int64_t total() const { return m_total.load(); }
    void setTotal(std::int64_t total) { m_total.store(total); }
    std::int64_t done() const { return m_done.load(); }
    /// One more frame is done.
    void advance();

    /// Asks the export to stop; false when it is already writing its result.
    bool cancel();
    bool cancelled() const { return m_phase.load() == Phase::Cancelled; }
    /// The worker is about to write; false when the export was cancelled before.
    bool beginCommit();
    /// The export is writing its result and can no longer be cancelled.
    bool committing() const { return m_phase.load() == Phase::Committing; }

private:
    enum class Phase { Running, Cancelled, Committing };
    std::atomic<std::int64_t> m_total;
    std::atomic<std::int64_t> m_done{0};
    std::atomic<Phase> m_phase{Phase::Running};
    Observer m_observer;
};

/// Whether the progress, when there is one, asks to stop.
inline bool exportCancelled(const ExportProgress* progress) {
    return progress != nullptr && progress->cancelled();
}

} // namespace tavrel
