#pragma once

#include <QString>

namespace tavrel {

/// The message an animation export shows for a failure: "Failed to export. " and a detail
/// chosen from the error text (case-sensitive, first match wins): "No frames", then "encode" or
/// "decode", then "permission" or "access", else a general hint.
QString exportFailureMessage(const QString& error);

/// The error of a failed write of `path`, naming the missing permission when that is the
/// cause: the file exists and may not be written, or the nearest folder above it that exists
/// may not be written. Other errors are given back unchanged.
QString explainWriteFailure(const QString& error, const QString& path);

/// The text a user sees for an export list that is empty.
inline const QString kNoFramesToExport = QStringLiteral("No frames to export");

} // namespace tavrel
