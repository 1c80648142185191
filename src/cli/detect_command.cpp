/*
 * Implements the "detect" subcommand. It first strips the --pixels and --json switches, then
 * parses the rest with only --scale as a value option. It loads and scales the sheet and reports a
 * grid. By default the grid comes from detectGrid on the scaled width and height; with --pixels it
 * comes from guessGridFromPixels, with a confidence and an optional second reading. The output is
 * either option-style text or one compact JSON line. The static registration adds the command to
 * commands() at start-up.
 */
#include "cli/cli_command.h"
#include "cli/cli_options.h"

#include "imaging/grid_guess/pixel_grid_guess.h"
#include "model/frame_grid.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tavrel::cli {

namespace {

const char* const kName = "detect";

/// Removes a switch (an option without value) from the arguments before "--"; true if given.
bool takeSwitch(QStringList& args, const QString& name) {
    // Removes every occurrence before the first "--", walking backwards so removals do not shift
    // indices still to be visited.
    const qsizetype end =
        args.contains(QStringLiteral("--")) ? args.indexOf(QStringLiteral("--")) : args.size();
    bool found = false;
    for (qsizetype i = end - 1; i >= 0; --i) {
        if (args[i] == name) {
            args.removeAt(i);
            found = true;
        }
    }
    return found;
}

/// The eight grid numbers as the options that slice a sheet take them, one line.
QString gridOptionsLine(const GridParams& g) {
    return withGridNumbers(
        QStringLiteral("--columns %1 --rows %2 --frame-width %3 --frame-height %4 --offset-x %5 "
                       "--offset-y %6 --spacing-x %7 --spacing-y %8"),
        g);
}

QJsonObject gridJson(const GridParams& g) {
    // The counts are cast to qint64 to match a QJsonValue constructor; the JSON keys are camel
    // case (offsetX), unlike the option names (offset-x).
    return {{QStringLiteral("columns"), static_cast<qint64>(g.columns)},
            {QStringLiteral("rows"), static_cast<qint64>(g.rows)},
            {QStringLiteral("frameWidth"), g.frameWidth},
            {QStringLiteral("frameHeight"), g.frameHeight},
            {QStringLiteral("offsetX"), g.sheetOffsetX},
            {QStringLiteral("offsetY"), g.sheetOffsetY},
            {QStringLiteral("spacingX"), g.horizontalSpacing},
            {QStringLiteral("spacingY"), g.verticalSpacing}};
}

void printJson(const QJsonObject& object) {
    // The compact form keeps the whole object on one output line, followed by a newline.
    printOut(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
             QLatin1Char('\n'));
}

/// Reads the grid from the pixels: the eight numbers as grid options, then the confidence, then
/// the other reading the pixels fit as well, when there is one.
int detectFromPixels(const QImage& image, bool json) {
    const auto guess = guessGridFromPixels(image);
    if (!guess) {
        return failure(kName, kPixelGridFailedMessage);
    }
    if (json) {
        QJsonObject object = gridJson(guess->grid);
        // Rounds to two decimals to match the text form, e.g. 0.876 becomes 87.6, rounds to 88 and
        // prints as 0.88.
        object.insert(QStringLiteral("confidence"), std::round(guess->confidence * 100) / 100);
        if (guess->otherReading) {
            object.insert(QStringLiteral("otherReading"), gridJson(*guess->otherReading));
        }
        printJson(object);
    } else {
        QString text = gridOptionsLine(guess->grid) + QLatin1Char('\n') +
                       QStringLiteral("confidence %1\n").arg(guess->confidence, 0, 'f', 2);
        if (guess->otherReading) {
            text += QStringLiteral("other reading ") + gridOptionsLine(*guess->otherReading) +
                    QLatin1Char('\n');
        }
        printOut(text);
    }
    return kExitOk;
}

int runDetect(const QStringList& rawArgs) {
    QStringList rest = rawArgs;
    const bool pixels = takeSwitch(rest, QStringLiteral("--pixels"));
    const bool json = takeSwitch(rest, QStringLiteral("--json"));
    // The switches are removed first because parseArgs would otherwise reject them. Only "scale"
    // is a value option here, so grid options such as --columns are usage errors.
    const Result<ParsedArgs> args = parseArgs(rest, {QStringLiteral("scale")});
    if (!args) {
        return usageError(kName, args.error());
    }
    if (args->help) {
        printOut(
            QStringLiteral(
                "Usage: tavrel-cli detect SHEET [--scale F] [--pixels] [--json]\n\n"
                "Guesses a grid of square cells from the sheet's size and prints what was found.\n"
                "  --pixels   read all eight grid numbers (cell size, counts, offset, spacing) "
                "from\n"
                "             the pixels instead; prints them as grid options and a confidence "
                "0..1,\n"
                "             then the other reading where the pixels fit another grid as well\n"
                "  --json     print the grid as one JSON object\n"
                "Exit status 1 when no grid fits.\n") +
            limitsHelp());
        return kExitOk;
    }
    if (args->positional.size() != 1) {
        return usageError(kName, QStringLiteral("expected one sheet image"));
    }
    // Only the scale can reach this, since no other grid option gets past parseArgs.
    const Result<GridOptions> grid = parseGridOptions(*args);
    if (!grid) {
        return usageError(kName, grid.error());
    }
    const Result<LoadedSheet> sheet = loadSheet(args->positional.front(), *grid);
    if (!sheet) {
        return failure(kName, QStringLiteral("Failed to load image: ") + sheet.error());
    }
    if (pixels) {
        // The pixel guess runs on the scaled image, not on the file's original pixels.
        return detectFromPixels(sheet->image, json);
    }
    // The grid computed inside loadSheet is not used; detection runs again on the scaled size.
    const auto detected = detectGrid(sheet->image.width(), sheet->image.height());
    if (!detected) {
        return failure(kName, kAutoDetectFailedMessage);
    }
    if (json) {
        // Applying the detection to a default GridParams yields all eight numbers for the JSON
        // object.
        printJson(gridJson(applyDetectedGrid(GridParams{}, *detected)));
        return kExitOk;
    }
    printOut(autoDetectedMessage(*detected) + QLatin1Char('\n'));
    return kExitOk;
}

const RegisterCommand registration({kName, "guess the grid of a sheet from its size", &runDetect});

} // namespace

} // namespace tavrel::cli
