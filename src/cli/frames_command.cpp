/*
 * Implements the "frames" subcommand. prepareExport validates the options and loads the sheet.
 * writePngSequence then writes the cells under terminal progress and interrupt handling. Frames
 * left over from an earlier export with the same base name and a higher index are removed
 * afterwards.
 */
#include "cli/cli_command.h"
#include "cli/export_job.h"

#include "imaging/old_sequence_frames.h"
#include "imaging/png_sequence.h"
#include "model/export_errors.h"

namespace tavrel::cli {

namespace {

const char* const kName = "frames";

QString help() {
    return QStringLiteral("Usage: tavrel-cli frames SHEET [grid options] [--frames i,j,...] "
                          "[--name NAME] -o DIR\n\n"
                          "Writes every cell as an RGBA PNG DIR/frames/BASE_i.png, i counting "
                          "from 0.\n\n") +
           exportOptionsHelp(
               QStringLiteral("  -o, --output DIR    folder that receives frames/\n\n")) +
           gridOptionsHelp();
}

int runFrames(const QStringList& args) {
    auto prepared = prepareExport(kName, args, {}, help());
    // An int alternative means help was shown or an error was printed, and it is returned as the
    // exit code.
    if (const int* code = std::get_if<int>(&prepared)) {
        return *code;
    }
    const ExportJob& job = std::get<ExportJob>(prepared);
    const Result<QString> folder = withExportProgress(kName, job, [&](ExportProgress* progress) {
        return writePngSequence(job.sheet.image, job.cells, job.baseName, job.output, progress);
    });
    if (!folder) {
        // The message joins the readable explanation with the raw error text in parentheses.
        return failure(kName, exportFailureMessage(folder.error()) + QStringLiteral(" (") +
                                  folder.error() + QLatin1Char(')'));
    }
    // A longer earlier export of the same name would otherwise leave frames that an engine
    // loading the folder plays after these.
    const int removed =
        removeOldSequenceFrames(*folder, job.baseName, static_cast<std::int64_t>(job.cells.size()));
    // The removal count feeds the note appended to the success line.
    printOut(QStringLiteral("PNG sequence saved to: ") + *folder + oldFramesRemovedNote(removed) +
             QLatin1Char('\n'));
    return kExitOk;
}

const RegisterCommand registration({kName, "write every cell as a PNG file", &runFrames});

} // namespace

} // namespace tavrel::cli
