#include "model/batch_texts.h"

namespace tavrel {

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

QString batchPictureErrorLogLine(const QString& path, const QString& error) {
    return QStringLiteral("Error processing %1: %2").arg(path, error);
}

QString batchZipFileName(TimePoint t) {
    return QStringLiteral("batch_converted_") + fileNameTimestamp(t) + QStringLiteral(".zip");
}

} // namespace tavrel
