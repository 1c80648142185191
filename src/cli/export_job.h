#pragma once

#include "cli/cli_options.h"
#include "cli/interrupt_watch.h"
#include "cli/terminal_progress.h"
#include "model/export_progress.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace tavrel::cli {

/// What an export subcommand works on: the sliced sheet, the cells to write (all cells, or
/// those named by --frames), the base name of the files and the -o target.
struct ExportJob {
    ParsedArgs args;
    LoadedSheet sheet;
    std::vector<FrameRect> cells;
    QString baseName;
    QString output;
};

/// Checks a command's own options before the sheet is read; a failure is a usage error.
using OptionCheck = std::function<Status(const ParsedArgs&)>;

/// Parses "SHEET [grid] [--frames i,j,...] [--name NAME] -o OUT" plus the extra value options,
/// prints the help when asked, checks the options (checkOptions included) before the sheet is
/// read, loads the sheet and builds the export list. Gives the job, or the exit code to end
/// with (help shown, bad usage, unreadable sheet, nothing to export, which includes cells that
/// would give no picture: every export command refuses the same grids alike).
std::variant<ExportJob, int> prepareExport(const char* command, const QStringList& args,
                                           const QStringList& extraOptions, const QString& help,
                                           const OptionCheck& checkOptions = {});

/// Runs `write` (which takes an ExportProgress*) while standard error, when it is a terminal,
/// shows how many of the job's frames are done; the line is gone when it returns, before the
/// result is printed. Ctrl+C, SIGTERM or SIGHUP meanwhile cancels the export, which removes
/// its temporary files; the program then ends by that signal.
template <typename Write>
auto withExportProgress(const char* command, const ExportJob& job, Write&& write) {
    const InterruptWatch interrupts;
    auto result = [&] {
        TerminalProgress shown(command, QStringLiteral("%1 frames").arg(job.cells.size()));
        ExportProgress* running = nullptr;
        // The observer runs after each frame, on whichever thread made it.
        ExportProgress progress(static_cast<std::int64_t>(job.cells.size()),
                                [&shown, &running](std::int64_t done, std::int64_t total) {
                                    if (InterruptWatch::received() != 0 && running != nullptr) {
                                        running->cancel();
                                    }
                                    shown.update(done, total);
                                });
        running = &progress;
        return write(&progress);
    }();
    if (!result) {
        InterruptWatch::endIfInterrupted(command);
    }
    return result;
}

/// Help lines for --frames, --name and -o.
QString exportOptionsHelp(const QString& outputLine);

} // namespace tavrel::cli
