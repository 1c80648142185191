#include "cli/cli_command.h"
#include "cli/export_job.h"

#include "base/file_writer.h"
#include "imaging/gif_encoder.h"
#include "model/export_errors.h"

#include <cmath>

namespace tavrel::cli {

namespace {

const char* const kName = "gif";

QString help() {
    return QStringLiteral("Usage: tavrel-cli gif SHEET [grid options] [--frames i,j,...] "
                          "[--name NAME] [--fps F] [--once] -o OUT\n\n"
                          "Writes the cells as an animated GIF that repeats forever, or plays "
                          "once with --once.\n\n") +
           exportOptionsHelp(
               QStringLiteral("  --fps F             frames per second (default 10)\n"
                              "  --once              play once: no looping extension\n"
                              "  -o, --output OUT    the GIF file, written as named\n\n")) +
           gridOptionsHelp();
}

/// --fps, 10 when not given.
Result<double> parseFps(const ParsedArgs& args) {
    if (!args.has(QStringLiteral("fps"))) {
        return 10.0;
    }
    const QString text = args.value(QStringLiteral("fps"));
    bool ok = false;
    const double fps = text.toDouble(&ok);
    if (!ok || !std::isfinite(fps) || fps <= 0 || fps > 1000) {
        return Result<double>::failure(
            QStringLiteral("--fps needs a number above 0 and up to 1000, got '%1'").arg(text));
    }
    return fps;
}

/// Takes the --once flag out of the arguments (not after "--", where everything is a sheet).
bool takeOnceFlag(QStringList& args) {
    const qsizetype end = args.indexOf(QStringLiteral("--"));
    const qsizetype at = args.indexOf(QStringLiteral("--once"));
    if (at < 0 || (end >= 0 && at > end)) {
        return false;
    }
    args.removeAt(at);
    takeOnceFlag(args);
    return true;
}

int runGif(const QStringList& commandArgs) {
    QStringList args = commandArgs;
    const GifPlayback playback = takeOnceFlag(args) ? GifPlayback::Once : GifPlayback::Looped;
    const auto checkFps = [](const ParsedArgs& parsed) {
        const Result<double> fps = parseFps(parsed);
        return fps ? Status() : Status::failure(fps.error());
    };
    auto prepared = prepareExport(kName, args, {QStringLiteral("fps")}, help(), checkFps);
    if (const int* code = std::get_if<int>(&prepared)) {
        return *code;
    }
    const ExportJob& job = std::get<ExportJob>(prepared);
    const double fps = *parseFps(job.args);
    const Result<QByteArray> gif = withExportProgress(kName, job, [&](ExportProgress* progress) {
        return encodeGifOfCells(job.sheet.image, job.cells, fps, playback, progress);
    });
    Status written = Status::failure(gif.error());
    if (gif) {
        if (written = writeFileAtomically(job.output, *gif); !written) {
            written = Status::failure(explainWriteFailure(written.error(), job.output));
        }
    }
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
