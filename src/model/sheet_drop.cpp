/*
 * Decides what a drop of files does. It picks the first path whose file name has a sheet extension
 * and builds the message for drops that have no sheet file or more than one item.
 */
#include "model/sheet_drop.h"

#include "base/path_file_name.h"

namespace tavrel {

bool isSheetFileName(const QString& path) {
    static const QStringList extensions = {QStringLiteral(".png"),  QStringLiteral(".jpg"),
                                           QStringLiteral(".jpeg"), QStringLiteral(".gif"),
                                           QStringLiteral(".bmp"),  QStringLiteral(".json")};
    const QString name = fileNameOfPath(path);
    for (const QString& extension : extensions) {
        // Only the file name part is tested, and it must be longer than the extension, so a file
        // named just ".png" is refused.
        if (name.endsWith(extension, Qt::CaseInsensitive) && name.size() > extension.size()) {
            return true;
        }
    }
    return false;
}

SheetDrop decideSheetDrop(const QStringList& paths, int otherItems) {
    SheetDrop drop;
    for (const QString& path : paths) {
        if (isSheetFileName(path)) {
            drop.path = path;
            break;
        }
    }
    if (!drop.path) {
        drop.message = QStringLiteral(
            "Only PNG, JPEG, GIF or BMP images or atlas JSON files can be opened here");
        return drop;
    }
    // Every dropped item counts, sheet or not: two paths and one other item give "3 items dropped:
    // opened a.png only".
    const qsizetype dropped = paths.size() + otherItems;
    if (dropped > 1) {
        drop.message = QStringLiteral("%1 items dropped: opened %2 only")
                           .arg(dropped)
                           .arg(fileNameOfPath(*drop.path));
    }
    return drop;
}

} // namespace tavrel
