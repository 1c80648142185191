#include "cli/cli_command.h"
#include "cli/export_job.h"

#include "core/export_errors.h"
#include "core/file_writer.h"
#include "imaging/gif_encoder.h"

#include <cmath>

namespace tavrel::cli {

namespace {

const char* const kName = "gif";

QString help() {
    return QStringLiteral("Usage: tavrel-cli gif SHEET [grid options] [--frames i,j,...] "
                          "[--name NAME] [--fps F] -o OUT\n\n"
                          "Writes the cells as an animated GIF that repeats forever.\n\n") +
           exportOptionsHelp(
               QStringLiteral("  --fps F             frames per second (default 10)\n"
                              "  -o, --output OUT    the GIF file, written as named\n\n")) +
           gridOptionsHelp();
}

int runGif(const QStringList& args) {
    auto prepared = prepareExport(kName, args, {QStringLiteral("fps")}, help());
    if (const int* code = std::get_if<int>(&prepared)) {
        return *code;
    }
    const ExportJob& job = std::get<ExportJob>(prepared);
    double fps = 10.0;
    if (job.args.has(QStringLiteral("fps"))) {
        bool ok = false;
        fps = job.args.value(QStringLiteral("fps")).toDouble(&ok);
        if (!ok || !std::isfinite(fps) || fps <= 0 || fps > 1000) {
            return usageError(kName, QStringLiteral("--fps needs a number above 0 and up to 1000"));
        }
    }
    const Result<QByteArray> gif = encodeGifOfCells(job.sheet.image, job.cells, fps);
    Status written = gif ? writeFileAtomically(job.output, *gif) : Status::failure(gif.error());
    if (!written) {
        return failure(kName, exportFailureMessage(written.error()) + QStringLiteral(" (") +
                                  written.error() + QLatin1Char(')'));
    }
    printOut(QStringLiteral("GIF saved to: ") + job.output + QLatin1Char('\n'));
    return kExitOk;
}

const RegisterCommand registration({kName, "write the cells as an animated GIF", &runGif});

} // namespace

} // namespace tavrel::cli
