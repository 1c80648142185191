/*
 * Gives the writable documents location. QStandardPaths returns an empty path when none is known,
 * and that becomes a failure.
 */
#include "platform/qt_folders.h"

#include <QStandardPaths>

namespace tavrel {

Result<QString> QtFolders::documentsFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty()) {
        return Result<QString>::failure(QStringLiteral("No documents folder is known"));
    }
    return path;
}

} // namespace tavrel
