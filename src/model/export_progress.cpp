/*
 * Implements the frame counter and the one-way phase switch of ExportProgress with atomics.
 */
#include "model/export_progress.h"

namespace tavrel {

void ExportProgress::advance() {
    // fetch_add returns the earlier count, hence the +1.
    const std::int64_t done = m_done.fetch_add(1) + 1;
    if (m_observer) {
        m_observer(done, m_total.load());
    }
}

bool ExportProgress::cancel() {
    Phase expected = Phase::Running;
    // On failure the exchange writes the current phase into expected, so a repeated cancel still
    // reports true.
    return m_phase.compare_exchange_strong(expected, Phase::Cancelled) ||
           expected == Phase::Cancelled;
}

bool ExportProgress::beginCommit() {
    Phase expected = Phase::Running;
    return m_phase.compare_exchange_strong(expected, Phase::Committing) ||
           expected == Phase::Committing;
}

} // namespace tavrel
