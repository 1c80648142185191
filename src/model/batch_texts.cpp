/*
 * Formats the fixed texts of a batch conversion run. Each function fills its arguments into one
 * template and keeps no state, so callers can build the texts in any order.
 */
#include "model/batch_texts.h"

#include "base/rounding.h"

#include <algorithm>

namespace tavrel {

QString batchResizeHeaderText(double scalePercentage, std::optional<int> width,
                              std::optional<int> height) {
    if (width && height) {
        return QStringLiteral("Size: %1 x %2 px").arg(*width).arg(*height);
    }
    if (width) {
        return QStringLiteral("Width: %1 px, height in proportion").arg(*width);
    }
    if (height) {
        return QStringLiteral("Height: %1 px, width in proportion").arg(*height);
    }
    // The percentage is rounded with halves away from zero, so 12.5 shows as "13%".
    return QStringLiteral("Scale: %1%").arg(roundHalfAway(scalePercentage));
}

QString batchProcessingText(qsizetype total) {
    return QStringLiteral("Processing %1 images...").arg(total);
}

QString batchProcessedText(int processed, qsizetype total) {
    return QStringLiteral("Processed %1/%2 images...").arg(processed).arg(total);
}

QString batchSuccessText(int processed, const QString& path) {
    return QStringLiteral("Successfully converted %1 images and saved to: %2")
        .arg(processed)
        .arg(path);
}

QString batchCancelledText() {
    return QStringLiteral("Conversion completed but file save was cancelled.");
}

QString batchErrorStatusText(const QString& error) {
    return QStringLiteral("Error: ") + error;
}

QString batchErrorMessageText(const QString& error) {
    return QStringLiteral("Error processing images: ") + error;
}

QString batchSavedMessageText(const QString& path) {
    return QStringLiteral("ZIP file saved: ") + path;
}

QString batchCopyPathLabel() {
    return QStringLiteral("Copy Path");
}

QString batchSkippedLine(const QString& path, const QString& reason) {
    // With no slash both searches give -1, so mid(0) keeps the whole path.
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1) + QStringLiteral(": ") + reason;
}

QString batchSkippedText(const QStringList& lines) {
    // No lines give an empty string, which callers can test to show nothing.
    if (lines.isEmpty()) {
        return {};
    }
    // Exactly one line takes the singular wording; otherwise the count is the number of lines
    // given.
    const QString head = lines.size() == 1 ? QStringLiteral("Skipped 1 image:")
                                           : QStringLiteral("Skipped %1 images:").arg(lines.size());
    return head + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

QString batchZipStillAtText(const QString& path) {
    return QStringLiteral("The ZIP file is still at: ") + path;
}

QString batchNothingConvertedError() {
    return QStringLiteral("None of the images could be converted");
}

QString batchPictureErrorLogLine(const QString& path, const QString& error) {
    // The two-argument arg fills %1 and %2 in one pass, so a "%2" inside the path is not replaced
    // by the error.
    return QStringLiteral("Error processing %1: %2").arg(path, error);
}

QString batchZipFileName(TimePoint t) {
    return QStringLiteral("batch_converted_") + fileNameTimestamp(t) + QStringLiteral(".zip");
}

} // namespace tavrel
