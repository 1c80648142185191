#pragma once

namespace tavrel::cli {

/// While one lives, Ctrl+C (SIGINT), SIGTERM and SIGHUP do not end the program at once: the
/// first is noted, so that the running export can stop and remove its temporary files, and a
/// second ends the program as the signal would have. A signal the program was started to ignore
/// (nohup, a background job of a script) stays ignored. The handlers before it come back when
/// it goes.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    /// The signal received since the watch began, or 0.
    static int received();
    /// When a signal was received: says on standard error that the command was interrupted and
    /// left no file, then ends the program by that signal, so that whoever started it sees the
    /// program ended by it. Returns only when none was received.
    static void endIfInterrupted(const char* command);
};

} // namespace tavrel::cli
