#include "cli/cli_command.h"
#include "cli/cli_options.h"

#include "core/frame_grid.h"

namespace tavrel::cli {

namespace {

const char* const kName = "detect";

int runDetect(const QStringList& rawArgs) {
    const Result<ParsedArgs> args = parseArgs(rawArgs, {QStringLiteral("scale")});
    if (!args) {
        return usageError(kName, args.error());
    }
    if (args->help) {
        printOut(QStringLiteral("Usage: tavrel-cli detect SHEET [--scale F]\n\n"
                                "Guesses a grid of square cells from the sheet's size and prints "
                                "what was found.\nExit status 1 when no grid fits.\n") +
                 limitsHelp());
        return kExitOk;
    }
    if (args->positional.size() != 1) {
        return usageError(kName, QStringLiteral("expected one sheet image"));
    }
    const Result<GridOptions> grid = parseGridOptions(*args);
    if (!grid) {
        return usageError(kName, grid.error());
    }
    const Result<LoadedSheet> sheet = loadSheet(args->positional.front(), *grid);
    if (!sheet) {
        return failure(kName, QStringLiteral("Failed to load image: ") + sheet.error());
    }
    const auto detected = detectGrid(sheet->image.width(), sheet->image.height());
    if (!detected) {
        return failure(kName, kAutoDetectFailedMessage);
    }
    printOut(autoDetectedMessage(*detected) + QLatin1Char('\n'));
    return kExitOk;
}

const RegisterCommand registration({kName, "guess the grid of a sheet from its size", &runDetect});

} // namespace

} // namespace tavrel::cli
