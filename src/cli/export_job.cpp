/*
 * Prepares an export for the subcommands that write cells. It accepts the shared grid, frames,
 * name and output options plus each command's own value options, and validates them all before the
 * sheet file is read. It then loads the sheet and builds the cell list. The result is either a
 * ready ExportJob or the exit code the subcommand returns straight away.
 */
#include "cli/export_job.h"

#include "cli/cli_command.h"
#include "imaging/frame_extractor.h"
#include "model/file_naming.h"

namespace tavrel::cli {

QString exportOptionsHelp(const QString& outputLine) {
    return QStringLiteral("  --frames i,j,...    export these cells, in this order (default: all)\n"
                          "  --name NAME         sequence name, used for the file names "
                          "(default base name: animation)\n") +
           outputLine;
}

std::variant<ExportJob, int> prepareExport(const char* command, const QStringList& args,
                                           const QStringList& extraOptions, const QString& help,
                                           const OptionCheck& checkOptions) {
    // Any flags the command takes must already be removed by the caller, as parseArgs treats every
    // listed name as needing a value.
    QStringList options = gridOptionNames();
    options << QStringLiteral("frames") << QStringLiteral("name") << QStringLiteral("output")
            << extraOptions;
    Result<ParsedArgs> parsed = parseArgs(args, options);
    if (!parsed) {
        return usageError(command, parsed.error());
    }
    if (parsed->help) {
        printOut(help);
        return kExitOk;
    }
    if (parsed->positional.size() != 1) {
        return usageError(command, QStringLiteral("expected one sheet image"));
    }
    // "--output=" or "-o" followed by an empty argument counts as missing too.
    if (!parsed->has(QStringLiteral("output")) ||
        parsed->value(QStringLiteral("output")).isEmpty()) {
        return usageError(command, QStringLiteral("missing -o"));
    }
    const Result<GridOptions> grid = parseGridOptions(*parsed);
    if (!grid) {
        return usageError(command, grid.error());
    }
    // Running the command's own checks before loadSheet means a bad option value fails without the
    // sheet being read.
    if (checkOptions) {
        if (const Status checked = checkOptions(*parsed); !checked) {
            return usageError(command, checked.error());
        }
    }
    std::optional<FrameSequence> sequence;
    if (parsed->has(QStringLiteral("frames"))) {
        const auto indices = parseIndexList(parsed->value(QStringLiteral("frames")));
        if (!indices) {
            return usageError(command, indices.error());
        }
        sequence = FrameSequence{QStringLiteral("1"), parsed->value(QStringLiteral("name")),
                                 *indices, std::nullopt};
    }
    Result<LoadedSheet> sheet = loadSheet(parsed->positional.front(), *grid);
    if (!sheet) {
        return failure(command, QStringLiteral("Failed to load image: ") + sheet.error());
    }
    ExportJob job;
    job.cells = buildExportList(sheet->frames, sequence);
    // A problem ends with the failure exit code before anything is written, so every export
    // command rejects such grids alike.
    if (const auto problem = cellsWithoutPictures(job.cells, sheet->image.size())) {
        return failure(command, *problem);
    }
    // Only the file base name is sanitized; the sequence above keeps the raw --name text.
    job.baseName = parsed->has(QStringLiteral("name"))
                       ? sanitizeFileName(parsed->value(QStringLiteral("name")))
                       : QStringLiteral("animation");
    job.output = parsed->value(QStringLiteral("output"));
    // Both Results are moved from here and are not read again.
    job.sheet = std::move(sheet).value();
    job.args = std::move(parsed).value();
    return job;
}

} // namespace tavrel::cli
