/*
 * Implements the "gif" subcommand. The --once, --transparent and --smooth flags are taken out
 * first, because prepareExport's parser gives every option a value. A check then validates --fps,
 * --gif-scale and --timings before the sheet is loaded. After the job is prepared, the same values
 * are parsed again into GifOptions, with per-frame delays built from the timings. The encoded GIF
 * is written to the -o path with writeFileAtomically, and encoding and writing errors share one
 * failure report.
 */
#include "cli/cli_command.h"
#include "cli/export_job.h"

#include "base/file_writer.h"
#include "imaging/gif_encoder.h"
#include "model/export_errors.h"
#include "model/frame_durations.h"
#include "model/gif_delays.h"
#include "model/sprite_sheet_tester_settings.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tavrel::cli {

namespace {

const char* const kName = "gif";

QString help() {
    return QStringLiteral("Usage: tavrel-cli gif SHEET [grid options] [--frames i,j,...] "
                          "[--name NAME] [--fps F] [--timings FILE] [--once] [--transparent]\n"
                          "       [--gif-scale F [--smooth]] -o OUT\n\n"
                          "Writes the cells as an animated GIF that repeats forever, or plays "
                          "once with --once.\n\n") +
           exportOptionsHelp(
               QStringLiteral("  --fps F             frames per second (default 10)\n"
                              "  --timings FILE      a JSON list of frame timings, "
                              "[{\"frameIndex\": 0, \"durationMs\": 300}, ...]:\n"
                              "                      the exported frame at each position plays "
                              "for its\n"
                              "                      durationMs; frames beyond the list play at "
                              "the rate\n"
                              "  --once              play once: no looping extension\n"
                              "  --transparent       pixels whose alpha is below one half become "
                              "see-through;\n"
                              "                      without it alpha is ignored and transparent "
                              "pixels are black\n"
                              "  --gif-scale F       enlarge every frame F times: 1 to 8 in steps "
                              "of 0.5 (default 1),\n"
                              "                      with the nearest pixel\n"
                              "  --smooth            enlarge with smooth filtering instead\n"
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
    // The accepted range is above 0 up to 1000, so "0", "-5" and "inf" are all refused.
    if (!ok || !std::isfinite(fps) || fps <= 0 || fps > 1000) {
        return Result<double>::failure(
            QStringLiteral("--fps needs a number above 0 and up to 1000, got '%1'").arg(text));
    }
    return fps;
}

/// --gif-scale as an enlargement, 1 when not given: one of the window's GIF scales.
Result<double> parseGifScale(const ParsedArgs& args) {
    if (!args.has(QStringLiteral("gif-scale"))) {
        return 1.0;
    }
    const QString text = args.value(QStringLiteral("gif-scale"));
    bool ok = false;
    const double factor = text.toDouble(&ok);
    // The choices are compared as hundredths: "2.5" gives 250, which must be in the list. "1.004"
    // gives 100.4, which rounds to 100 but fails the whole-number check.
    const std::vector<std::int64_t> choices = gifScaleChoices(false);
    const double percent = factor * 100;
    if (!ok || !std::isfinite(factor) ||
        std::find(choices.begin(), choices.end(), std::llround(percent)) == choices.end() ||
        std::abs(percent - std::round(percent)) > 1e-6) {
        return Result<double>::failure(
            QStringLiteral("--gif-scale needs 1 to 8 in steps of 0.5, got '%1'").arg(text));
    }
    return gifScaleFactor(std::llround(percent), false);
}

/// The largest timing file read.
constexpr qint64 kMaxTimingFileBytes = 16 * 1024 * 1024;

/// The timing list of --timings, in the stored record's JSON form; none when not given.
Result<std::vector<FrameTimingPtr>> readTimings(const ParsedArgs& args) {
    std::vector<FrameTimingPtr> timings;
    if (!args.has(QStringLiteral("timings"))) {
        return timings;
    }
    const QString path = args.value(QStringLiteral("timings"));
    const auto fail = [&path](const QString& why) {
        return Result<std::vector<FrameTimingPtr>>::failure(
            QStringLiteral("--timings %1: %2").arg(path, why));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(file.errorString());
    }
    // Reading one byte past the limit detects an oversized file without reading all of it.
    const QByteArray bytes = file.read(kMaxTimingFileBytes + 1);
    if (bytes.size() > kMaxTimingFileBytes) {
        return fail(QStringLiteral("larger than 16 MiB"));
    }
    // Any std::exception thrown while parsing the JSON or converting an entry becomes a failure
    // carrying its what() text.
    try {
        const Json list = Json::parse(bytes.constBegin(), bytes.constEnd());
        if (!list.is_array()) {
            return fail(QStringLiteral("not a JSON list of timings"));
        }
        for (const Json& entry : list) {
            timings.push_back(std::make_shared<FrameTiming>(FrameTiming::fromMap(entry)));
        }
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    return timings;
}

int runGif(const QStringList& commandArgs) {
    QStringList args = commandArgs;
    // A flag given several times counts once; flags after "--" are left in place as sheet
    // arguments.
    const GifPlayback playback =
        takeFlag(args, QStringLiteral("--once")) ? GifPlayback::Once : GifPlayback::Looped;
    const bool transparent = takeFlag(args, QStringLiteral("--transparent"));
    const bool smooth = takeFlag(args, QStringLiteral("--smooth"));
    // The timings file is read here for validation and again after the sheet loads. A file that
    // changes or vanishes in between is reported there with the failure exit code instead of a
    // usage error.
    const auto checkOptions = [](const ParsedArgs& parsed) {
        const Result<double> fps = parseFps(parsed);
        if (!fps) {
            return Status::failure(fps.error());
        }
        if (const Result<double> scale = parseGifScale(parsed); !scale) {
            return Status::failure(scale.error());
        }
        const Result<std::vector<FrameTimingPtr>> timings = readTimings(parsed);
        return timings ? Status() : Status::failure(timings.error());
    };
    auto prepared = prepareExport(
        kName, args,
        {QStringLiteral("fps"), QStringLiteral("timings"), QStringLiteral("gif-scale")}, help(),
        checkOptions);
    if (const int* code = std::get_if<int>(&prepared)) {
        return *code;
    }
    const ExportJob& job = std::get<ExportJob>(prepared);
    // checkOptions already accepted these same arguments, so these Results hold values.
    const double fps = *parseFps(job.args);
    GifOptions options;
    options.playback = playback;
    options.delay = gifFrameDelay(fps);
    options.transparentBackground = transparent;
    options.scale = *parseGifScale(job.args);
    options.smoothScaling = smooth;
    if (job.args.has(QStringLiteral("timings"))) {
        const Result<std::vector<FrameTimingPtr>> timings = readTimings(job.args);
        if (!timings) {
            return failure(kName, timings.error());
        }
        std::vector<double> durations;
        // There is one duration per exported cell, indexed by its position in the export list
        // rather than its index in the sheet.
        for (size_t i = 0; i < job.cells.size(); ++i) {
            durations.push_back(frameDurationMs(i, &*timings, fps, true));
        }
        options.delays = gifDelaysFromDurations(durations);
    }
    const Result<QByteArray> gif = withExportProgress(kName, job, [&](ExportProgress* progress) {
        return encodeGifOfCells(job.sheet.image, job.cells, options, progress);
    });
    // Starting from the encoding error lets one failure path report both encoding and writing
    // problems.
    Status written = Status::failure(gif.error());
    if (gif) {
        // A write failure is rewritten by explainWriteFailure using the target path before it is
        // reported.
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
