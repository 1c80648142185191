/*
 * Turns a raw export error into a user-facing message by searching the error for fixed words,
 * case-sensitively and in a fixed order.
 */
#include "core/export_errors.h"

namespace tavrel {

QString exportFailureMessage(const QString& error) {
    const auto has = [&error](const char* word) {
        return error.contains(QLatin1String(word), Qt::CaseSensitive);
    };
    QString detail;
    // The order of the checks matters. "No frames could not be encoded" gets the no-frames detail,
    // and "Access denied" with a capital A falls through to the general hint.
    if (has("No frames")) {
        detail = QStringLiteral(
            "No frames available to export. Please ensure frames are calculated correctly.");
    } else if (has("encode") || has("decode")) {
        detail = QStringLiteral("Error processing image data. The image may be corrupted.");
    } else if (has("permission") || has("access")) {
        detail = QStringLiteral("Permission denied. Please check file access permissions.");
    } else {
        detail = QStringLiteral("Please try again or check that the file path is valid.");
    }
    return QStringLiteral("Failed to export. ") + detail;
}

} // namespace tavrel
