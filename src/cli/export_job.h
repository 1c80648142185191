#pragma once

#include "cli/cli_options.h"

#include <QString>
#include <QStringList>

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

/// Parses "SHEET [grid] [--frames i,j,...] [--name NAME] -o OUT" plus the extra value options,
/// prints the help when asked, loads the sheet and builds the export list. Gives the job, or
/// the exit code to end with (help shown, bad usage, unreadable sheet, nothing to export).
std::variant<ExportJob, int> prepareExport(const char* command, const QStringList& args,
                                           const QStringList& extraOptions, const QString& help);

/// Help lines for --frames, --name and -o.
QString exportOptionsHelp(const QString& outputLine);

} // namespace tavrel::cli
