#pragma once

#include "base/background_sync.h"
#include "base/created_folders.h"
#include "base/result.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

namespace tavrel {

/// Files that take their places together or not at all, such as a picture and the description
/// beside it, or every frame of a sequence. Each is written whole under its staging name beside
/// its final one ("<name>.part"); commit() makes them all durable at once and then puts them
/// in place. Should one of them fail to go in place, the files it had already replaced are put
/// back as they were, from links kept under "<name>.old.part" while it runs. What is not
/// committed is removed when this goes, with the folders made for it.
///
/// A file costs its open, write, close and rename: folders are made once, the folders' contents
/// are read once to find the files to be replaced, and one sync covers every file. While many
/// files are staged, what is written so far is synced meanwhile in the background, which leaves
/// the last sync little to do.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    static QString stagingName(const QString& path);
    static QString keptOldName(const QString& path);

    /// Makes a folder the files go in (and its missing parents); a folder made here is removed
    /// again, while empty, unless the files are committed.
    Status makeFolder(const QString& folder);
    /// Writes the bytes under the path's staging name.
    Status stage(const QString& path, const QByteArray& bytes);
    /// Puts every staged file in place, replacing what is there; on failure nothing is replaced
    /// and the staged files are gone.
    Status commit();

private:
    struct Entry {
        QString staged;
        QString path;
        qsizetype nameAt = 0; ///< where the file name starts in path
        bool replaces = false;
        bool keptOld = false;
    };
    /// Notes which entries replace a file, reading each folder once; fails for a target that
    /// is no regular file or that the user protected.
    Status findReplaced();
    /// Puts back the first `count` entries' old files (or removes the new ones where there was
    /// none) and removes every kept link.
    void undo(size_t count);

    std::vector<Entry> m_entries;
    CreatedFolders m_folders;
    BackgroundSync m_earlySync;
    QSet<QString> m_readyFolders; ///< folders the files may go in, made or found
    bool m_fileSizeSignalIgnored = false;
};

} // namespace tavrel
