/*
 * Turns the raw error text of a failed export or file write into the message a user sees.
 * exportFailureMessage picks a fixed detail by keyword. explainWriteFailure asks the file system
 * whether a missing write permission is the cause.
 */
#include "model/export_errors.h"

#include <QDir>
#include <QFileInfo>

namespace tavrel {

QString exportFailureMessage(const QString& error) {
    const auto has = [&error](const char* word) {
        return error.contains(QLatin1String(word), Qt::CaseSensitive);
    };
    QString detail;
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

QString explainWriteFailure(const QString& error, const QString& path) {
    // Text that already names the permission problem (case-sensitive) is returned as it is.
    if (error.contains(QLatin1String("permission"))) {
        return error;
    }
    // Some failures (a read-only file replaced through a temporary file, a folder that cannot
    // be made) come with a text that does not say why; the file system does.
    const QFileInfo target(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (target.exists()) {
        return target.isWritable() ? error
                                   : QStringLiteral("Cannot write %1: permission denied").arg(path);
    }
    QString folder = target.absolutePath();
    // Walks up to the nearest existing folder. For /a/b/c.png with only /a present, /a is the one
    // checked. At the root the parent equals the folder, which ends the loop with the error
    // unchanged.
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) {
            return error;
        }
        folder = parent;
    }
    if (!QFileInfo(folder).isWritable()) {
        return QStringLiteral("Cannot write %1: permission denied").arg(path);
    }
    return error;
}

} // namespace tavrel
