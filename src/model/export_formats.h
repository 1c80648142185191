#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tavrel {

/// One choice of "Export Format": the value stored, and how the settings page and the export
/// button name it.
struct ExportFormat {
    QString value;
    QString title;
    QString subtitle;
    /// The export button's text while this format is chosen.
    QString buttonLabel;
};

/// The formats offered, in the order the settings page lists them.
const std::vector<ExportFormat>& exportFormats();

/// The format stored under this value, if it is one offered.
std::optional<ExportFormat> exportFormat(const QString& value);

/// The title the settings page shows: the GIF's says whether it loops.
QString exportFormatTitle(const ExportFormat& format, bool looped);

} // namespace tavrel
