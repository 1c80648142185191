/*
 * Takes the file name out of a path written with either kind of slash.
 */
#include "base/path_file_name.h"

#include <algorithm>

namespace tavrel {

QString fileNameOfPath(const QString& path) {
    // With neither slash both searches give -1, so mid(0) returns the whole text.
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace tavrel
