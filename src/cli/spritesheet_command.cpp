/*
 * Registers the spritesheet command, which repacks the sliced cells of a sheet into a one-row RGB
 * PNG strip and writes a JSON description beside it. Argument parsing and sheet loading happen in
 * prepareExport, the writing runs inside withExportProgress, and a failure is reported as a
 * user-facing message followed by the raw error in parentheses.
 */
#include "cli/cli_command.h"
#include "cli/export_job.h"

#include "imaging/sprite_strip.h"
#include "model/export_errors.h"
#include "model/file_naming.h"

namespace tavrel::cli {

namespace {

const char* const kName = "spritesheet";

QString help() {
    return QStringLiteral("Usage: tavrel-cli spritesheet SHEET [grid options] [--frames i,j,...] "
                          "[--name NAME] -o OUT.png\n\n"
                          "Repacks the cells side by side into one RGB PNG strip and writes its "
                          "JSON description beside it\n(OUT.json; a name that does not end in "
                          ".png gets .json added: strip gives strip.json).\n\n") +
           exportOptionsHelp(QStringLiteral("  -o, --output OUT    the strip PNG\n\n")) +
           gridOptionsHelp();
}

int runSpritesheet(const QStringList& args) {
    auto prepared = prepareExport(kName, args, {}, help());
    // An int alternative means prepareExport has already settled the run, so its exit code is
    // returned unchanged and no job is used.
    if (const int* code = std::get_if<int>(&prepared)) {
        return *code;
    }
    const ExportJob& job = std::get<ExportJob>(prepared);
    // The lambda captures `job` by reference and runs before withExportProgress returns, so the
    // strip is written from the loaded sheet image and the chosen cells.
    const Status written = withExportProgress(kName, job, [&](ExportProgress* progress) {
        return writeSpriteStrip(job.sheet.image, job.cells, job.baseName, job.output, progress);
    });
    // The user-facing message is chosen from the error text, and the raw text is appended in
    // parentheses so the cause stays visible.
    if (!written) {
        return failure(kName, exportFailureMessage(written.error()) + QStringLiteral(" (") +
                                  written.error() + QLatin1Char(')'));
    }
    printOut(QStringLiteral("Spritesheet saved to: ") + job.output + QLatin1Char('\n'));
    return kExitOk;
}

const RegisterCommand registration({kName, "repack the cells into a one-row PNG strip with JSON",
                                    &runSpritesheet});

} // namespace

} // namespace tavrel::cli
