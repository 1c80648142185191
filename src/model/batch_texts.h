#pragma once

#include "base/time_format.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrel {

// The texts a batch conversion run shows, word for word.

/// What the resize options apply: "Scale: 50%" while no size is typed; otherwise the typed
/// size, the other side "in proportion" when only one is given ("Width: 800 px, height in
/// proportion", "Size: 800 x 600 px").
QString batchResizeHeaderText(double scalePercentage, std::optional<int> width,
                              std::optional<int> height);

/// "Processing {N} images..." when the run starts.
QString batchProcessingText(qsizetype total);
/// "Processed {k}/{N} images..." after each picture that was added.
QString batchProcessedText(int processed, qsizetype total);
/// Status after the ZIP file was saved where the user chose.
QString batchSuccessText(int processed, const QString& path);
/// Status when the user cancelled the save dialog.
QString batchCancelledText();
/// Status after a failure that ended the run.
QString batchErrorStatusText(const QString& error);
/// Red transient message after a failure that ended the run.
QString batchErrorMessageText(const QString& error);
/// Transient message after the save; it carries the "Copy Path" action.
QString batchSavedMessageText(const QString& path);
/// Label of the action that copies the saved path.
QString batchCopyPathLabel();
/// One line for a picture left out of the run: "{file name}: {reason}".
QString batchSkippedLine(const QString& path, const QString& reason);
/// "Skipped {n} images:" over the lines of batchSkippedLine, one per picture; empty for none.
QString batchSkippedText(const QStringList& lines);
/// Said when a run that failed or was cancelled could not take its ZIP file away again.
QString batchZipStillAtText(const QString& path);
/// Why a run in which no picture could be converted writes nothing.
QString batchNothingConvertedError();
/// Diagnostic-log line for a picture left out of the run.
QString batchPictureErrorLogLine(const QString& path, const QString& error);

/// "batch_converted_2025-03-07T14-05-09.123456.zip" for the local time t.
QString batchZipFileName(TimePoint t);

} // namespace tavrel
