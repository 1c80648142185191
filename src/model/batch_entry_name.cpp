/*
 * Derives a ZIP entry name from a path by taking the text after the last forward or back slash and
 * replacing its last extension with "_resized.png".
 */
#include "model/batch_entry_name.h"

#include <algorithm>

namespace tavrel {

Result<QString> batchEntryName(const QString& path) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = path.mid(slash + 1);
    if (fileName.isEmpty()) {
        return Result<QString>::failure(QStringLiteral("\"%1\" names no file").arg(path));
    }
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.b.png" gives "a.b_resized.png".
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    return base + QStringLiteral("_resized.png");
}

} // namespace tavrel
