#pragma once

#include <QString>

namespace tavrel {

/// The message an animation export shows for a failure: "Failed to export. " and a detail
/// chosen from the error text (case-sensitive, first match wins): "No frames", then "encode" or
/// "decode", then "permission" or "access", else a general hint.
QString exportFailureMessage(const QString& error);

/// The text a user sees for an export list that is empty.
inline const QString kNoFramesToExport = QStringLiteral("No frames to export");

} // namespace tavrel
