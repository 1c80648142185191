#include "cli/interrupt_watch.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace tavrel::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free, so that the handler may set it.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction g_previous[std::size(kSignals)];

extern "C" void noteSignal(int signal) {
    if (g_received.load() != 0) {
        // Asked twice: no more waiting for the clean-up.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_received.store(signal);
}

} // namespace

InterruptWatch::InterruptWatch() {
    g_received.store(0);
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes that the signal breaks into go on: the export stops at its next check.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &g_previous[i]);
        if (g_previous[i].sa_handler == SIG_IGN) {
            // Whoever started the program wants it to go on (nohup, a background job).
            sigaction(kSignals[i], &g_previous[i], nullptr);
        }
    }
}

InterruptWatch::~InterruptWatch() {
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &g_previous[i], nullptr);
    }
}

int InterruptWatch::received() {
    return g_received.load();
}

void InterruptWatch::endIfInterrupted(const char* command) {
    const int signal = g_received.load();
    if (signal == 0) {
        return;
    }
    std::fprintf(stderr, "tavrel-cli %s: interrupted; no file was written\n", command);
    std::fflush(stderr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace tavrel::cli
