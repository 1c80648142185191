/*
 * Implements the text command. It parses the grid options, named sequences, an active sequence and
 * a language, then loads and slices the sheet and generates its export text. The text is printed,
 * or saved when -o is given. Every argument is checked before the image is loaded, so a usage
 * error returns before any decoding. Progress of the generation is shown on a terminal line, and
 * that line is cleared before the text is printed.
 */
#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/terminal_progress.h"

#include "imaging/single_file_saves.h"
#include "model/export_text.h"

#include <chrono>
#include <memory>

namespace tavrel::cli {

namespace {

const char* const kName = "text";

QString help() {
    return QStringLiteral(
               "Usage: tavrel-cli text SHEET [grid options] [--sequence NAME=i,j,...]... "
               "[--active NAME] [--language NAME] [-o FILE]\n\n"
               "Prints the export text of the sliced sheet (cell rectangles as code "
               "and JSON, sequences, parameters),\nor writes it to FILE.\n\n"
               "  --sequence NAME=i,j,...\n"
               "                      a named sequence of cells (repeatable)\n"
               "  --active NAME       the sequence being previewed\n"
               "  --language NAME     Dart (default), C#, C++, JavaScript, Lua, Python or "
               "GDScript\n"
               "  -o, --output FILE   write the text to FILE\n\n") +
           gridOptionsHelp();
}

int runText(const QStringList& rawArgs) {
    QStringList options = gridOptionNames();
    options << QStringLiteral("sequence") << QStringLiteral("active") << QStringLiteral("output")
            << QStringLiteral("language");
    const Result<ParsedArgs> args = parseArgs(rawArgs, options);
    if (!args) {
        return usageError(kName, args.error());
    }
    if (args->help) {
        printOut(help());
        return kExitOk;
    }
    if (args->positional.size() != 1) {
        return usageError(kName, QStringLiteral("expected one sheet image"));
    }
    const Result<GridOptions> grid = parseGridOptions(*args);
    if (!grid) {
        return usageError(kName, grid.error());
    }
    ExportTextInput input;
    if (args->has(QStringLiteral("language"))) {
        input.language = args->value(QStringLiteral("language"));
        // The language must match an entry of exportLanguages() exactly as typed; an unknown value
        // gets an error that lists the accepted names.
        if (!exportLanguages().contains(input.language)) {
            return usageError(
                kName, QStringLiteral("--language must be one of %1, got '%2'")
                           .arg(exportLanguages().join(QStringLiteral(", ")), input.language));
        }
    }
    int id = 0;
    for (const QString& entry : args->all(QStringLiteral("sequence"))) {
        // lastIndexOf lets the name itself contain '=': 'a=b=1,2' gives the name 'a=b' and the
        // indices '1,2'. An eq of -1 (no '=') or 0 (empty name) is rejected.
        const qsizetype eq = entry.lastIndexOf(QLatin1Char('='));
        if (eq <= 0) {
            return usageError(kName,
                              QStringLiteral("--sequence needs NAME=i,j,..., got '%1'").arg(entry));
        }
        const auto indices = parseIndexList(entry.mid(eq + 1));
        if (!indices) {
            return usageError(kName, indices.error());
        }
        // Sequences get the ids "1", "2", "3" in command-line order, and a repeated name is kept
        // as a separate sequence.
        input.sequences.push_back(
            FrameSequence{QString::number(++id), entry.left(eq), *indices, std::nullopt});
    }
    if (args->has(QStringLiteral("active"))) {
        const QString name = args->value(QStringLiteral("active"));
        // When names repeat, --active picks the first sequence with that name.
        for (const FrameSequence& s : input.sequences) {
            if (s.name == name) {
                input.activeSequence = s;
                break;
            }
        }
        if (!input.activeSequence) {
            return usageError(kName,
                              QStringLiteral("--active names no --sequence: '%1'").arg(name));
        }
    }
    const Result<LoadedSheet> sheet = loadSheet(args->positional.front(), *grid);
    if (!sheet) {
        return failure(kName, QStringLiteral("Failed to load image: ") + sheet.error());
    }
    input.imagePath = sheet->path;
    input.imageSize = sheet->image.size();
    input.grid = sheet->grid;
    input.frames = std::make_shared<const std::vector<FrameRect>>(sheet->frames);
    input.date = currentTime();
    QString text;
    {
        // The progress object lives only in this block, so its destructor clears the progress line
        // before the text is printed or saved. The callback refers to it by reference and is
        // called only from generateExportText inside the block.
        TerminalProgress progress(kName, QStringLiteral("%1 cells").arg(input.frames->size()));
        input.progress = [&progress](std::int64_t done, std::int64_t total) {
            progress.update(done, total);
        };
        text = generateExportText(input);
    }
    // Without -o, only the text itself goes to standard output, with no "Saved to" line, so the
    // output can be piped.
    if (!args->has(QStringLiteral("output"))) {
        printOut(text);
        return kExitOk;
    }
    const QString path = args->value(QStringLiteral("output"));
    if (const Status s = saveMetricsFile(path, text); !s) {
        return failure(kName, QStringLiteral("Failed to save file: ") + s.error());
    }
    printOut(QStringLiteral("Saved to: ") + path + QLatin1Char('\n'));
    return kExitOk;
}

const RegisterCommand registration({kName, "print or save the export text of a sheet", &runText});

} // namespace

} // namespace tavrel::cli
