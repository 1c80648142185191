/*
 * Implements the atlas command. It parses the sheet and grid through the shared export
 * preparation, gathers named frame sequences and per-frame timings from the command line, and
 * writes the sheet image together with a hash or array JSON description or a Godot SpriteFrames
 * resource. checkOptions is passed to prepareExport and runs the full sequence parsing. runAtlas
 * later calls sequencesFrom again on the job's arguments and dereferences its result without
 * checking it. The grid's cells are checked against the sequences before anything is written.
 */
#include "cli/cli_command.h"
#include "cli/export_job.h"

#include "imaging/atlas_files.h"
#include "model/atlas_json.h"
#include "model/export_errors.h"
#include "model/godot_sprite_frames.h"

#include <QFileInfo>

#include <cmath>

namespace tavrel::cli {

namespace {

const char* const kName = "atlas";

QString help() {
    return QStringLiteral(
               "Usage: tavrel-cli atlas SHEET [grid options] --format hash|array|godot "
               "[--sequence NAME=i,j,...]... [--timing NAME=ms,ms,...]... [--fps F] [--once] "
               "[--frames i,j,...] [--name NAME] -o OUT\n\n"
               "Writes a texture atlas that game engines load as it is: the sheet as OUT's "
               "stem + .png and,\nin OUT, its description: hash or array, the texture-atlas "
               "JSON (frames keyed by name or\nlisted, with durations and one tag per "
               "sequence), or godot, a SpriteFrames resource (.tres)\nwith one animation per "
               "sequence.\n\n"
               "  --format FORMAT     hash, array or godot\n"
               "  --sequence NAME=i,j,...\n"
               "                      a named sequence of cells (repeatable)\n"
               "  --timing NAME=ms,...\n"
               "                      how long each cell of that sequence shows\n"
               "  --fps F             frames per second where no timing says (default 10)\n"
               "  --once              the animations play once (godot)\n") +
           exportOptionsHelp(QStringLiteral("  -o, --output OUT    the description\n\n")) +
           gridOptionsHelp();
}

Result<double> parseFps(const ParsedArgs& args) {
    // Without --fps, timing falls back to 10 frames per second. An explicit value must lie in (0,
    // 1000].
    if (!args.has(QStringLiteral("fps"))) {
        return 10.0;
    }
    const QString text = args.value(QStringLiteral("fps"));
    bool ok = false;
    const double fps = text.toDouble(&ok);
    // The isfinite test rejects infinities and NaN that parse as numbers. For example, "0" and
    // "1000.5" fail, while "1000" passes.
    if (!ok || !std::isfinite(fps) || fps <= 0 || fps > 1000) {
        return Result<double>::failure(
            QStringLiteral("--fps needs a number above 0 and up to 1000, got '%1'").arg(text));
    }
    return fps;
}

/// "NAME=rest" split at the last "=".
std::optional<std::pair<QString, QString>> splitNamed(const QString& entry) {
    const qsizetype eq = entry.lastIndexOf(QLatin1Char('='));
    // A split at the last "=" lets a name hold "=": "a=b=1,2" gives the name "a=b" and the list
    // "1,2". The test eq <= 0 rejects text with no "=" (-1) and an empty name (0).
    if (eq <= 0) {
        return std::nullopt;
    }
    return std::make_pair(entry.left(eq), entry.mid(eq + 1));
}

/// The sequences and their timings from --sequence and --timing; the --frames selection, when
/// named, is one of them.
Result<AtlasExportInput> sequencesFrom(const ParsedArgs& args) {
    using R = Result<AtlasExportInput>;
    AtlasExportInput input;
    const auto fps = parseFps(args);
    if (!fps) {
        return R::failure(fps.error());
    }
    input.fps = *fps;
    // Sequences get the ids "1", "2" and so on, in the order they are added. The timings map below
    // is keyed by these ids, not by name.
    int id = 0;
    const auto add = [&](const QString& name, std::vector<std::int64_t> frames) {
        input.sequences.push_back(
            FrameSequence{QString::number(++id), name, std::move(frames), std::nullopt});
    };
    for (const QString& entry : args.all(QStringLiteral("sequence"))) {
        const auto named = splitNamed(entry);
        if (!named) {
            return R::failure(QStringLiteral("--sequence needs NAME=i,j,..., got '%1'").arg(entry));
        }
        const auto indices = parseIndexList(named->second);
        if (!indices) {
            return R::failure(indices.error());
        }
        add(named->first, *indices);
    }
    // A --frames selection together with --name becomes one more sequence, unless a --sequence
    // already has that name. If the list does not parse, it is simply not added here.
    if (args.has(QStringLiteral("frames")) && args.has(QStringLiteral("name"))) {
        const QString name = args.value(QStringLiteral("name"));
        const bool listed = std::any_of(input.sequences.begin(), input.sequences.end(),
                                        [&](const FrameSequence& s) { return s.name == name; });
        const auto indices = parseIndexList(args.value(QStringLiteral("frames")));
        if (!listed && indices) {
            add(name, *indices);
        }
    }
    for (const QString& entry : args.all(QStringLiteral("timing"))) {
        const auto named = splitNamed(entry);
        // A --timing entry without "=", or one naming no sequence, fails. When two sequences share
        // a name, the first one gets the timing.
        auto sequence =
            named ? std::find_if(input.sequences.begin(), input.sequences.end(),
                                 [&](const FrameSequence& s) { return s.name == named->first; })
                  : input.sequences.end();
        if (sequence == input.sequences.end()) {
            return R::failure(
                QStringLiteral("--timing needs the NAME of a --sequence, got '%1'").arg(entry));
        }
        auto list = std::make_shared<std::vector<FrameTimingPtr>>();
        const QStringList parts = named->second.split(QLatin1Char(','));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            bool ok = false;
            const double ms = parts[i].trimmed().toDouble(&ok);
            // Each duration must be above 0 and at most 3600000 ms.
            if (!ok || !std::isfinite(ms) || ms <= 0 || ms > 3600000) {
                return R::failure(
                    QStringLiteral("--timing needs milliseconds above 0, got '%1'").arg(parts[i]));
            }
            auto t = std::make_shared<FrameTiming>();
            const auto at = static_cast<size_t>(i);
            // Durations past the end of the sequence get frameIndex 0. With frames 4,5 and timings
            // 100,100,100, the entries get 4, 5 and 0.
            t->frameIndex = at < sequence->frames.size() ? sequence->frames[at] : 0;
            t->durationMs = ms;
            list->push_back(std::move(t));
        }
        // A later --timing for the same sequence replaces the earlier list.
        input.timings[sequence->id] = list;
    }
    return input;
}

Status checkOptions(const ParsedArgs& args) {
    const QString format = args.value(QStringLiteral("format"));
    if (!args.has(QStringLiteral("format"))) {
        return Status::failure(QStringLiteral("missing --format (hash, array or godot)"));
    }
    if (format != QLatin1String("hash") && format != QLatin1String("array") &&
        format != QLatin1String("godot")) {
        return Status::failure(
            QStringLiteral("--format must be hash, array or godot, got '%1'").arg(format));
    }
    // Only success or failure matters here, so that bad sequences or timings are reported while
    // options are checked. The parsed input itself is discarded.
    const auto input = sequencesFrom(args);
    return input ? Status() : Status::failure(input.error());
}

int runAtlas(const QStringList& commandArgs) {
    QStringList args = commandArgs;
    // --once takes no value and is removed before the remaining arguments go to prepareExport.
    const bool once = takeFlag(args, QStringLiteral("--once"));
    auto prepared = prepareExport(kName, args,
                                  {QStringLiteral("format"), QStringLiteral("sequence"),
                                   QStringLiteral("timing"), QStringLiteral("fps")},
                                  help(), checkOptions);
    // When prepareExport yields an int instead of a job, that int is returned unchanged as the
    // exit code.
    if (const int* code = std::get_if<int>(&prepared)) {
        return *code;
    }
    const ExportJob& job = std::get<ExportJob>(prepared);
    AtlasExportInput input = *sequencesFrom(job.args);
    // The description refers to the image only by its file name, taken from the path
    // atlasImagePath derives from OUT.
    input.imageFileName = QFileInfo(atlasImagePath(job.output)).fileName();
    input.imageSize = job.sheet.image.size();
    input.cells = job.cells;
    // This runs before any file is written, so a cell problem leaves nothing on disk.
    if (const auto problem = atlasCellProblem(input)) {
        return failure(kName, *problem);
    }
    const QString format = job.args.value(QStringLiteral("format"));
    // Godot output loops its animations unless --once is given. The format "array" is the only
    // remaining case that reaches the Array layout.
    const QByteArray description =
        format == QLatin1String("godot")
            ? godotSpriteFrames(input, !once)
            : atlasJsonBytes(input, format == QLatin1String("hash") ? AtlasLayout::Hash
                                                                    : AtlasLayout::Array);
    const Status written = withExportProgress(kName, job, [&](ExportProgress* progress) {
        return writeAtlasFiles(job.sheet.image, description, job.output, progress);
    });
    if (!written) {
        // The message joins the general explanation from exportFailureMessage with the raw error
        // text in parentheses.
        return failure(kName, exportFailureMessage(written.error()) + QStringLiteral(" (") +
                                  written.error() + QLatin1Char(')'));
    }
    printOut(QStringLiteral("Atlas saved to: ") + job.output + QLatin1Char('\n'));
    return kExitOk;
}

// This namespace-scope object is built during static initialization, which registers the command
// under its name.
const RegisterCommand registration({kName,
                                    "write a texture atlas (JSON or SpriteFrames) for "
                                    "game engines",
                                    &runAtlas});

} // namespace

} // namespace tavrel::cli
