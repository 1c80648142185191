#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <ctime>
#include <vector>

namespace tavrel {

/// One file of a ZIP archive.
struct ZipEntry {
    QString name;
    QByteArray data;
    std::time_t modified = 0; ///< stored as local date and time, two-second resolution
};

/// A ZIP archive built in memory: entries at the top level in the given order, deflated,
/// names in UTF-8. A name that occurs again gets " (2)", " (3)", ... before its extension,
/// so every entry is kept and can be extracted. No entries give an empty archive.
/// The entries are taken over and let go as soon as they are compressed, so the caller
/// should move them in when memory matters.
Result<QByteArray> buildZip(std::vector<ZipEntry> entries);

/// The name a repeated entry name gets: "x.png" with n = 2 gives "x (2).png".
QString numberedEntryName(const QString& name, int n);

} // namespace tavrel
