// tavrel-cli batch: resizes pictures and packs them into one ZIP file.

#include "cli/cli_command.h"
#include "cli/interrupt_watch.h"
#include "imaging/batch_converter.h"
#include "model/batch_options.h"
#include "model/batch_texts.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace tavrel::cli {

namespace {

// Printed as it stands to standard output for -h or --help.
const char kUsage[] =
    "Usage: tavrel-cli batch [--scale P] [--width W] [--height H] -o OUT.zip FILE...\n"
    "\n"
    "Resizes pictures (BMP, GIF, JPEG, PNG and more, recognised by their\n"
    "content) by nearest neighbour and packs them as PNG into one ZIP file. Each entry is named\n"
    "after its file, its extension replaced by \"_resized.png\".\n"
    "\n"
    "Options:\n"
    "  --scale P      scale in percent, 10 to 500 (default 100)\n"
    "  --width W      output width in pixels, 1 to 10000; overrides the scale\n"
    "  --height H     output height in pixels, 1 to 10000; overrides the scale\n"
    "                 (with only one of them given, the other keeps the aspect ratio)\n"
    "  -o, --output   the ZIP file to write\n"
    "  -h, --help     show this help\n"
    "\n"
    "Progress and every file left out, with why, go to standard error. The ZIP file is\n"
    "replaced only when at least one picture was converted. Exit status: 0 done, 1 failed\n"
    "(nothing converted included), 2 bad usage.\n";

// help is only recorded, and parsing goes on. runBatch then prints the usage as long as every
// other argument also parsed.
struct BatchArgs {
    BatchOptions options;
    QString output;
    QStringList files;
    bool help = false;
};

/// Parses "--name value", "--name=value" and "-o value"; "--" ends the options.
Result<BatchArgs> parseBatchArgs(const QStringList& args) {
    using R = Result<BatchArgs>;
    BatchArgs parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Arguments that do not start with "-", the lone "-", and everything after "--" count as
        // files. For example, "-- -x.png" takes "-x.png" as a file.
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            parsed.files.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.help = true;
            continue;
        }
        QString name = arg;
        std::optional<QString> value;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // Only long options accept "=value". "-o=x" keeps the name "-o=x" and fails as an unknown
        // option.
        if (arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        }
        if (name != QLatin1String("--scale") && name != QLatin1String("--width") &&
            name != QLatin1String("--height") && name != QLatin1String("--output") &&
            name != QLatin1String("-o")) {
            return R::failure(QStringLiteral("unknown option '%1'").arg(name));
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                return R::failure(QStringLiteral("option '%1' needs a value").arg(name));
            }
            // The next argument is taken as the value even if it starts with "-", so "-o -x.zip"
            // writes to "-x.zip".
            value = args[++i];
        }
        if (name == QLatin1String("--scale")) {
            bool ok = false;
            const double p = value->toDouble(&ok);
            // The range test is negated so that NaN, for which both comparisons are false, also
            // fails.
            if (!ok || !(p >= 10.0 && p <= 500.0)) {
                return R::failure(
                    QStringLiteral("--scale must be a number from 10 to 500, not '%1'")
                        .arg(*value));
            }
            parsed.options.scalePercentage = p;
        } else if (name == QLatin1String("--width") || name == QLatin1String("--height")) {
            bool ok = false;
            const int v = value->toInt(&ok);
            if (!ok || v < 1 || v > 10000) {
                return R::failure(QStringLiteral("%1 must be a whole number from 1 to 10000, "
                                                 "not '%2'")
                                      .arg(name, *value));
            }
            (name == QLatin1String("--width") ? parsed.options.targetWidth
                                              : parsed.options.targetHeight) = v;
        } else {
            // --output and -o fill the same field, and the last one given wins.
            parsed.output = *value;
        }
    }
    return parsed;
}

void printLine(FILE* out, const QString& text) {
    // Flushing after every line keeps progress and results in step with the work, even when the
    // stream is buffered, as stdout is when piped.
    std::fprintf(out, "%s\n", text.toLocal8Bit().constData());
    std::fflush(out);
}

/// Converts the files into the ZIP file, which replaces the old one only when the run is
/// complete and holds at least one picture.
int convertToZip(const BatchArgs& parsed) {
    // The watch lives for the whole conversion. Once InterruptWatch::received() is nonzero,
    // callbacks.cancelled returns true.
    const InterruptWatch interrupts;
    const auto fail = [](const QString& error) {
        printLine(stderr, QStringLiteral("tavrel-cli batch: ") + batchErrorStatusText(error));
        return kExitFailure;
    };
    ZipFileWriter zip(parsed.output);
    // The archive is opened before any picture is read, so an output that cannot be opened fails
    // before conversion starts.
    if (const Status opened = zip.open(); !opened) {
        return fail(opened.error());
    }
    BatchCallbacks callbacks;
    callbacks.progress = [](const QString& text) { printLine(stderr, text); };
    callbacks.skipped = [](const QString& path, const QString& reason) {
        printLine(stderr, QStringLiteral("Skipped %1: %2").arg(path, reason));
    };
    callbacks.cancelled = [] { return InterruptWatch::received() != 0; };
    const BatchConversionResult result = convertBatch(parsed.files, parsed.options, zip, callbacks);
    if (!result.ok) {
        // An interrupted run says so once it has let its archive go.
        return InterruptWatch::received() != 0 ? kExitFailure : fail(result.error);
    }
    // This case is reached when the run succeeds but every file was skipped. finish() is never
    // called, and the exit is a failure.
    if (result.processedCount == 0) {
        printLine(stderr, QStringLiteral("tavrel-cli batch: no picture could be converted; %1 "
                                         "was not written")
                              .arg(parsed.output));
        return kExitFailure;
    }
    if (const Status written = zip.finish(); !written) {
        return fail(written.error());
    }
    printLine(stdout,
              batchSuccessText(result.processedCount, QFileInfo(parsed.output).absoluteFilePath()));
    return kExitOk;
}

int runBatch(const QStringList& args) {
    const Result<BatchArgs> parsed = parseBatchArgs(args);
    // Parse errors exit with the usage code rather than the failure code.
    if (!parsed) {
        printLine(stderr, QStringLiteral("tavrel-cli batch: ") + parsed.error() +
                              QStringLiteral(" (see 'tavrel-cli batch --help')"));
        return kExitUsage;
    }
    // Help takes precedence over a missing output or missing files. An option that fails to parse
    // still fails, even alongside --help, as in "--help --bogus".
    if (parsed->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    // When both are missing, only the missing output is reported.
    if (parsed->output.isEmpty() || parsed->files.isEmpty()) {
        printLine(stderr, QStringLiteral("tavrel-cli batch: %1 (see 'tavrel-cli batch --help')")
                              .arg(parsed->output.isEmpty() ? QStringLiteral("no output file (-o)")
                                                            : QStringLiteral("no input files")));
        return kExitUsage;
    }

    const int code = convertToZip(*parsed);
    InterruptWatch::endIfInterrupted("batch"); // the unfinished archive is gone by now
    return code;
}

// Registered during static initialization.
const RegisterCommand
    kBatchCommand({"batch", "resize pictures and pack them as PNG into one ZIP file", runBatch});

} // namespace

} // namespace tavrel::cli
