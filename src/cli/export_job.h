#pragma once

#include "cli/cli_options.h"

#include <QString>
#include <QStringList>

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

/// Help lines for --frames, --name and -o.
QString exportOptionsHelp(const QString& outputLine);

} // namespace tavrel::cli
