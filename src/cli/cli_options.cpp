/*
 * Holds the argument handling that every sheet subcommand shares. parseArgs first splits the raw
 * arguments into positionals and named values. parseGridOptions then turns those values into typed
 * grid numbers and a scale, checking ranges and the cell limit. loadSheet uses the result to read,
 * decode, scale and slice the sheet. The error and output helpers write single lines to stderr or
 * text to stdout and hand back the exit code the subcommand returns. Switches that take no value
 * must be removed with takeFlag before parseArgs runs, because parseArgs gives every named option
 * a value.
 */
#include "cli/cli_options.h"

#include "cli/cli_command.h"
#include "imaging/image_decoder.h"
#include "imaging/image_scaler.h"
#include "imaging/picture_file_reader.h"

#include <cmath>
#include <cstdio>

namespace tavrel::cli {

// Gives an empty string both when the option is absent and when it was given empty, so callers use
// has() to tell the two apart; "--name a --name b" gives "b".
QString ParsedArgs::value(const QString& name) const {
    const QStringList list = all(name);
    return list.isEmpty() ? QString() : list.last();
}

QStringList ParsedArgs::all(const QString& name) const {
    QStringList list = values.values(name);
    std::reverse(list.begin(), list.end()); // QMultiHash gives the newest first
    return list;
}

// Example: {"sheet.png", "--scale", "2", "-o", "out"} with valueOptions {"scale", "output"} gives
// positional ["sheet.png"] and values scale=2, output=out. Every named option other than help
// consumes a value.
Result<ParsedArgs> parseArgs(const QStringList& args, const QStringList& valueOptions) {
    ParsedArgs parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Help is only recorded and parsing goes on, so an unknown option later on the line still
        // makes the whole parse fail.
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.help = true;
            continue;
        }
        // Everything after the first "--" is positional, even text that starts with '-'.
        if (arg == QLatin1String("--")) {
            parsed.positional += args.mid(i + 1);
            break;
        }
        // A lone "-" stays positional rather than being read as an option.
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            parsed.positional << arg;
            continue;
        }
        QString name;
        std::optional<QString> inlineValue;
        // Only the exact text "-o" is matched, so "-o=x" falls through to the single-dash branch
        // and is reported as an unknown option; "output" must be among valueOptions for "-o" to be
        // accepted.
        if (arg == QLatin1String("-o")) {
            name = QStringLiteral("output");
        } else if (arg.startsWith(QLatin1String("--"))) {
            name = arg.mid(2);
            // The split is at the first '=', so "--name=a=b" gives name "name" and value "a=b";
            // "--scale=" stores an empty value rather than taking the next argument.
            if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
                inlineValue = name.mid(eq + 1);
                name.truncate(eq);
            }
        } else {
            // A negative number is a value, never an option.
            bool number = false;
            // "-3" and "-1.5" parse as numbers and become positionals; "-x" does not and fails
            // below.
            arg.toDouble(&number);
            if (number) {
                parsed.positional << arg;
                continue;
            }
            return Result<ParsedArgs>::failure(QStringLiteral("unknown option '%1'").arg(arg));
        }
        // The check runs on the name after any "=value" has been removed, but the error quotes the
        // full argument as typed.
        if (!valueOptions.contains(name)) {
            return Result<ParsedArgs>::failure(QStringLiteral("unknown option '%1'").arg(arg));
        }
        if (inlineValue) {
            parsed.values.insert(name, *inlineValue);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--offset-x -5" works, and
            // "--scale --help" stores "--help" as the scale.
            parsed.values.insert(name, args[++i]);
        } else {
            return Result<ParsedArgs>::failure(
                QStringLiteral("option '%1' needs a value").arg(arg));
        }
    }
    return parsed;
}

// Only the part before the first "--" is searched. The backward walk lets removeAt shift only
// entries that have already been visited, and every occurrence is removed.
bool takeFlag(QStringList& args, const QString& flag) {
    const qsizetype end = args.indexOf(QStringLiteral("--"));
    bool taken = false;
    for (qsizetype at = (end >= 0 ? end : args.size()) - 1; at >= 0; --at) {
        if (args[at] == flag) {
            args.removeAt(at);
            taken = true;
        }
    }
    return taken;
}

QStringList gridOptionNames() {
    return {
        QStringLiteral("columns"),      QStringLiteral("rows"),      QStringLiteral("frame-width"),
        QStringLiteral("frame-height"), QStringLiteral("offset-x"),  QStringLiteral("offset-y"),
        QStringLiteral("spacing-x"),    QStringLiteral("spacing-y"), QStringLiteral("scale")};
}

QString gridOptionsHelp() {
    return QStringLiteral("Grid options (without any of the first eight the grid is detected from "
                          "the image size):\n"
                          "  --columns N         number of columns\n"
                          "  --rows N            number of rows\n"
                          "  --frame-width W     cell width in pixels of the scaled sheet\n"
                          "  --frame-height H    cell height\n"
                          "  --offset-x X        left edge of the first cell\n"
                          "  --offset-y Y        top edge of the first cell\n"
                          "  --spacing-x S       gap between columns (may be negative)\n"
                          "  --spacing-y S       gap between rows (may be negative)\n"
                          "  --scale F           scale the sheet by F first (nearest neighbour), "
                          "default 1\n") +
           limitsHelp();
}

QString limitsHelp() {
    // Integer division truncates to whole MiB, so a limit below 1 MiB would be shown as 0.
    const auto mib = [](qint64 bytes) { return QString::number(bytes / (1024 * 1024)); };
    return QStringLiteral(
               "\nLimits: a sheet file of at most %1 MiB, whose picture takes at most %2 MiB at 4 "
               "bytes a pixel,\nalso once scaled; --columns and --rows up to %3, and at most %4 "
               "cells in all; a cell\npicture of at most %2 MiB.\n")
        .arg(mib(kMaxPictureFileBytes), mib(kMaxDecodedBytes), QString::number(kMaxGridCount),
             QString::number(kMaxGridCells));
}

// An optional counts as given whenever it holds a value, so an explicit "--offset-x 0" still
// switches detection off in loadSheet; scale is left out.
bool GridOptions::anyGridNumber() const {
    return frameWidth || frameHeight || offsetX || offsetY || spacingX || spacingY || columns ||
           rows;
}

namespace {

Result<double> parseNumber(const ParsedArgs& args, const char* name) {
    const QString text = args.value(QLatin1String(name));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return Result<double>::failure(
            QStringLiteral("--%1 needs a number, got '%2'").arg(QLatin1String(name), text));
    }
    return v;
}

Result<std::int64_t> parseCount(const ParsedArgs& args, const char* name) {
    const QString text = args.value(QLatin1String(name));
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // Accepts 0 through kMaxGridCount (100000); "1.5" or "-1" fail because toLongLong only takes
    // whole numbers and negatives are refused.
    if (!ok || v < 0 || v > kMaxGridCount) {
        return Result<std::int64_t>::failure(
            QStringLiteral("--%1 needs a whole number from 0 to %2, got '%3'")
                .arg(QLatin1String(name), QString::number(kMaxGridCount), text));
    }
    return static_cast<std::int64_t>(v);
}

} // namespace

Result<GridOptions> parseGridOptions(const ParsedArgs& args) {
    GridOptions o;
    // A table of pointers to members lets one loop parse all six double fields with the same error
    // handling.
    const struct {
        const char* name;
        std::optional<double> GridOptions::*field;
    } numbers[] = {
        {"frame-width", &GridOptions::frameWidth}, {"frame-height", &GridOptions::frameHeight},
        {"offset-x", &GridOptions::offsetX},       {"offset-y", &GridOptions::offsetY},
        {"spacing-x", &GridOptions::spacingX},     {"spacing-y", &GridOptions::spacingY}};
    for (const auto& n : numbers) {
        if (args.has(QLatin1String(n.name))) {
            const Result<double> v = parseNumber(args, n.name);
            if (!v) {
                return Result<GridOptions>::failure(v.error());
            }
            // value() returns the last occurrence, so a repeated option keeps its final value.
            o.*n.field = *v;
        }
    }
    for (const auto& [name, field] :
         {std::pair{"columns", &GridOptions::columns}, std::pair{"rows", &GridOptions::rows}}) {
        if (args.has(QLatin1String(name))) {
            const Result<std::int64_t> v = parseCount(args, name);
            if (!v) {
                return Result<GridOptions>::failure(v.error());
            }
            o.*field = *v;
        }
    }
    // Counts that were not given keep the GridParams defaults, so "--columns 1000" on its own is
    // checked against the default row count.
    GridParams counts;
    counts.columns = o.columns.value_or(counts.columns);
    counts.rows = o.rows.value_or(counts.rows);
    if (exceedsCellLimit(counts)) {
        return Result<GridOptions>::failure(
            QStringLiteral("%1 columns and %2 rows make %3 cells; at most %4 are allowed")
                .arg(counts.columns)
                .arg(counts.rows)
                .arg(counts.columns * counts.rows)
                .arg(kMaxGridCells));
    }
    if (args.has(QStringLiteral("scale"))) {
        const Result<double> v = parseNumber(args, "scale");
        // A failed parse and a value of 0 or below both get this scale-specific message, which
        // quotes the raw text instead of parseNumber's error.
        if (!v || !(*v > 0)) {
            return Result<GridOptions>::failure(
                QStringLiteral("--scale needs a number above 0, got '%1'")
                    .arg(args.value(QStringLiteral("scale"))));
        }
        o.scale = *v;
    }
    return o;
}

// The order is read, decode, scale, slice; the grid is computed on the scaled image, so every grid
// number is in scaled pixels.
Result<LoadedSheet> loadSheet(const QString& path, const GridOptions& options) {
    const Result<QByteArray> bytes = readPictureFile(path);
    if (!bytes) {
        return Result<LoadedSheet>::failure(bytes.error());
    }
    const Result<QImage> decoded = decodeImage(*bytes);
    if (!decoded) {
        // Only the decode error is prefixed with the path; read and scale errors are passed on
        // unchanged.
        return Result<LoadedSheet>::failure(QStringLiteral("%1: %2").arg(path, decoded.error()));
    }
    Result<QImage> shown = scaleImage(*decoded, options.scale);
    if (!shown) {
        return Result<LoadedSheet>::failure(shown.error());
    }
    LoadedSheet sheet;
    sheet.path = path;
    sheet.image = std::move(shown).value();
    const std::int64_t w = sheet.image.width();
    const std::int64_t h = sheet.image.height();
    GridParams g;
    // Without grid numbers the derived grid is kept whenever detectGrid finds nothing; a detected
    // grid is applied on top of it.
    if (!options.anyGridNumber()) {
        g = deriveCellSize(g, w, h, true);
        if (const auto detected = detectGrid(static_cast<double>(w), static_cast<double>(h))) {
            g = applyDetectedGrid(g, *detected);
        }
    } else {
        // Given counts are set before deriveCellSize so the derived cell size fits them. Given
        // cell sizes then override the derived ones, and offsets and spacing fall back to 0 rather
        // than to anything derived.
        g.columns = options.columns.value_or(g.columns);
        g.rows = options.rows.value_or(g.rows);
        g = deriveCellSize(g, w, h, false);
        g.frameWidth = options.frameWidth.value_or(g.frameWidth);
        g.frameHeight = options.frameHeight.value_or(g.frameHeight);
        g.sheetOffsetX = options.offsetX.value_or(0.0);
        g.sheetOffsetY = options.offsetY.value_or(0.0);
        g.horizontalSpacing = options.spacingX.value_or(0.0);
        g.verticalSpacing = options.spacingY.value_or(0.0);
    }
    sheet.grid = g;
    const FrameList frames = calculateFrames(g);
    // When calculateFrames gives no list, the sheet is still returned, with an empty frames
    // vector.
    if (frames) {
        sheet.frames = *frames;
    }
    return sheet;
}

// Blank or whitespace-only text gives an empty list, not an error. "0, 2,2" gives [0,2,2] with
// duplicates kept. "1,,2" and "-1" fail, and indices are not checked against the frame count here.
Result<std::vector<std::int64_t>> parseIndexList(const QString& text) {
    std::vector<std::int64_t> indices;
    if (text.trimmed().isEmpty()) {
        return indices;
    }
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong v = part.trimmed().toLongLong(&ok);
        if (!ok || v < 0) {
            return Result<std::vector<std::int64_t>>::failure(
                QStringLiteral("'%1' is not a list of frame indices like 0,1,2").arg(text));
        }
        indices.push_back(static_cast<std::int64_t>(v));
    }
    return indices;
}

namespace {
void printError(const char* command, const QString& message) {
    QString line = message;
    // Newlines are flattened so each message stays on a single stderr line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray text =
        QStringLiteral("tavrel-cli %1: %2\n").arg(QLatin1String(command), line).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
}
} // namespace

int usageError(const char* command, const QString& message) {
    printError(command,
               message +
                   QStringLiteral(" (see 'tavrel-cli %1 --help')").arg(QLatin1String(command)));
    return kExitUsage;
}

int failure(const char* command, const QString& message) {
    printError(command, message);
    return kExitFailure;
}

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    // Flushing pushes the text out before any later stderr line or the process exit.
    std::fflush(stdout);
}

} // namespace tavrel::cli
