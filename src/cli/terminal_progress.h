#pragma once

#include <QString>

#include <cstdint>

namespace tavrel::cli {

/// A line on standard error that shows how far long work has come ("tavrel-cli frames: 37% of
/// 1048576 frames"), rewritten in place as the percentage grows, and removed when the work
/// ends. Only when standard error is a terminal: a script reading it gets the program's
/// messages alone.
class TerminalProgress {
public:
    /// `whole` names all of the work ("1048576 frames").
    TerminalProgress(const char* command, QString whole);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    /// Shows the share done when its whole percentage changed.
    void update(std::int64_t done, std::int64_t total);

private:
    bool m_enabled;
    QString m_prefix;
    QString m_whole;
    int m_percent = -1;
    bool m_shown = false;
};

} // namespace tavrel::cli
