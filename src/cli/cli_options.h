#pragma once

#include "base/result.h"
#include "model/frame_grid.h"
#include "model/frame_rect.h"
#include "model/frame_sequence.h"

#include <QImage>
#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrel::cli {

/// A command line split into positional arguments and options ("--name value",
/// "--name=value", "-o value"; flags take no value).
struct ParsedArgs {
    QStringList positional;
    QMultiHash<QString, QString> values;
    bool help = false;

    bool has(const QString& name) const { return values.contains(name); }
    /// The last value given for an option.
    QString value(const QString& name) const;
    /// Every value given for an option, in command-line order.
    QStringList all(const QString& name) const;
};

/// Splits the arguments; unknown options and missing values are usage errors. "-h" and
/// "--help" are always accepted. "-o" is the short form of "--output".
Result<ParsedArgs> parseArgs(const QStringList& args, const QStringList& valueOptions);

/// Takes every "--name" flag out of the arguments (not after "--", where everything is a
/// sheet) and tells whether there was one.
bool takeFlag(QStringList& args, const QString& flag);

/// Options of every command that slices a sheet.
QStringList gridOptionNames();
/// Largest --columns or --rows.
inline constexpr std::int64_t kMaxGridCount = 100000;

/// Help lines for those options, followed by limitsHelp().
QString gridOptionsHelp();
/// The paragraph that names the size limits every sheet command applies.
QString limitsHelp();

/// Grid numbers given on the command line, and the image scale.
struct GridOptions {
    std::optional<double> frameWidth;
    std::optional<double> frameHeight;
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    std::optional<double> spacingX;
    std::optional<double> spacingY;
    std::optional<std::int64_t> columns;
    std::optional<std::int64_t> rows;
    double scale = 1.0;

    /// Whether any of the eight grid numbers was given.
    bool anyGridNumber() const;
};

/// Reads the grid options; a value that is not a number is a usage error.
Result<GridOptions> parseGridOptions(const ParsedArgs& args);

/// A decoded sheet, scaled, and the cells cut from it.
struct LoadedSheet {
    QString path;
    QImage image;
    GridParams grid;
    std::vector<FrameRect> frames;
};

/// Reads, decodes and scales the sheet; without grid numbers it is sliced as a newly loaded
/// sheet with grid detection on (cell size derived for 3 x 4, then the detected square grid);
/// given numbers replace the derived ones and switch detection off.
Result<LoadedSheet> loadSheet(const QString& path, const GridOptions& options);

/// "0,1,2" (spaces allowed) as indices; anything else is an error.
Result<std::vector<std::int64_t>> parseIndexList(const QString& text);

/// Prints "tavrel-cli COMMAND: MESSAGE" on stderr (one line) and gives the usage exit code.
int usageError(const char* command, const QString& message);
/// Prints "tavrel-cli COMMAND: MESSAGE" on stderr (one line) and gives the failure exit code.
int failure(const char* command, const QString& message);
/// Prints text on stdout as UTF-8.
void printOut(const QString& text);

} // namespace tavrel::cli
