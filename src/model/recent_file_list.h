#pragma once

#include <QString>
#include <QStringList>

namespace tavrel {

/// The sheet files opened from outside the program, newest first, each path once, at most
/// kMaxEntries of them.
class RecentFileList {
public:
    static constexpr int kMaxEntries = 10;

    RecentFileList() = default;

    /// The stored paths in order; empty texts and repeats are dropped, and only the newest
    /// kMaxEntries are kept.
    static RecentFileList fromStoredPaths(const QStringList& paths);

    /// The paths, newest first.
    const QStringList& paths() const { return m_paths; }
    bool contains(const QString& path) const { return m_paths.contains(path); }

    /// Puts the path first (moving it when listed); the oldest entry beyond the limit goes.
    /// False when nothing changed (an empty path, or the path already first).
    bool add(const QString& path);
    /// Removes the path; false when it was not listed.
    bool remove(const QString& path);

private:
    QStringList m_paths;
};

} // namespace tavrel
