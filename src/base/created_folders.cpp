/*
 * Creates a folder and its missing ancestors, recording each one made so that removeEmpty can undo
 * them.
 */
#include "base/created_folders.h"

#include <QDir>
#include <QFileInfo>

namespace tavrel {

bool CreatedFolders::make(const QString& folder) {
    QStringList missing;
    // Walks up until an existing path or the root, prepending each step. For /a/b/c with only /a
    // present, the list becomes [/a/b, /a/b/c].
    for (QString at = QFileInfo(folder).absoluteFilePath(); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at) {
            break;
        }
        at = parent;
    }
    for (const QString& path : std::as_const(missing)) {
        if (QDir().mkdir(path)) {
            m_made << path;
        } else if (!QFileInfo(path).isDir()) {
            return false;
        }
    }
    return QFileInfo(folder).isDir();
}

void CreatedFolders::removeEmpty() {
    for (auto it = m_made.crbegin(); it != m_made.crend(); ++it) {
        QDir().rmdir(*it); // fails, as it should, once something else is in it
    }
    m_made.clear();
}

} // namespace tavrel
