#include "model/batch_entry_name.h"

#include <algorithm>

namespace tavrel {

Result<QString> batchEntryName(const QString& path) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = path.mid(slash + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return Result<QString>::failure(
            QStringLiteral("File name \"%1\" has no extension").arg(fileName));
    }
    return fileName.left(dot) + QStringLiteral("_resized") + fileName.mid(dot);
}

} // namespace tavrel
