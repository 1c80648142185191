/*
 * Keeps a capped, duplicate-free list of paths, newest first, built from stored paths and changed
 * by add and remove.
 */
#include "model/recent_file_list.h"

namespace tavrel {

RecentFileList RecentFileList::fromStoredPaths(const QStringList& paths) {
    RecentFileList list;
    for (const QString& path : paths) {
        // Checked before each path, so reading stops once ten are kept and any later stored paths
        // are ignored.
        if (list.m_paths.size() >= kMaxEntries) {
            break;
        }
        if (!path.isEmpty() && !list.m_paths.contains(path)) {
            list.m_paths.append(path);
        }
    }
    return list;
}

bool RecentFileList::add(const QString& path) {
    if (path.isEmpty() || (!m_paths.isEmpty() && m_paths.front() == path)) {
        return false;
    }
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > kMaxEntries) {
        m_paths.removeLast();
    }
    return true;
}

bool RecentFileList::remove(const QString& path) {
    return m_paths.removeAll(path) > 0;
}

} // namespace tavrel
