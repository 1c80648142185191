#pragma once

// What a folder holds, for tests that check an export left nothing of its own behind.

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

namespace tavrel::testing {

/// Every file and folder under the folder, hidden ones included, relative to it and sorted.
inline QStringList everythingIn(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << QDir(folder).relativeFilePath(it.next());
    }
    found.sort();
    return found;
}

} // namespace tavrel::testing
