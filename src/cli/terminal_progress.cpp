/*
 * Draws a progress line on standard error that is rewritten in place after a carriage return, and
 * redraws it only when the whole percentage changes. The destructor clears the line if it was ever
 * drawn.
 */
#include "cli/terminal_progress.h"

#include <cstdio>

#include <unistd.h>

namespace tavrel::cli {

TerminalProgress::TerminalProgress(const char* command, QString whole)
    : m_enabled(::isatty(::fileno(stderr)) == 1),
      m_prefix(QStringLiteral("tavrel-cli %1: ").arg(QLatin1String(command))),
      m_whole(std::move(whole)) {}

TerminalProgress::~TerminalProgress() {
    if (m_shown) {
        // Back to the start of the line and clear it, so the result stands alone.
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
    }
}

void TerminalProgress::update(std::int64_t done, std::int64_t total) {
    // Nothing is drawn when standard error is not a terminal or the total is zero or negative,
    // which also keeps the division below from dividing by zero.
    if (!m_enabled || total <= 0) {
        return;
    }
    // The integer division truncates, so 999 done of 1000 shows 99 and 100 appears only at the
    // very end. Because m_percent starts at -1, the first call always draws, even at 0%.
    const int percent = static_cast<int>(done * 100 / total);
    if (percent == m_percent) {
        return;
    }
    m_percent = percent;
    m_shown = true;
    const QByteArray line =
        (QStringLiteral("\r") + m_prefix + QStringLiteral("%1% of %2").arg(percent).arg(m_whole))
            .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace tavrel::cli
