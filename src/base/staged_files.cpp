#include "base/staged_files.h"

#include "base/atomic_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tavrel {

namespace {

/// Every so many staged files, those written so far start being synced in the background.
constexpr size_t kFilesPerEarlySync = 4096;

QString systemReason(int code) {
    return qt_error_string(code);
}

/// The folder part of a path as written ("." for a bare name), without asking the system.
QString folderOf(const QString& path, qsizetype nameAt) {
    if (nameAt == 0) {
        return QStringLiteral(".");
    }
    return nameAt == 1 ? QStringLiteral("/") : path.left(nameAt - 1);
}

/// The names in a folder, read once; nothing when it cannot be read.
std::optional<QSet<QString>> namesIn(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        return std::nullopt;
    }
    QSet<QString> names;
    while (const dirent* entry = ::readdir(dir)) {
        names.insert(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

/// Writes all of the bytes to a new file of that name (a leftover of the name is replaced);
/// 0 or the system's error code. A failed file is removed.
int writeNewFile(const QByteArray& name, const QByteArray& bytes) {
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0 && errno == EEXIST && ::unlink(name.constData()) == 0) {
        fd = ::open(name.constData(), flags, 0666);
    }
    if (fd < 0) {
        return errno;
    }
    int code = 0;
    for (const char *at = bytes.constData(), *end = at + bytes.size(); at < end;) {
        const ssize_t n = ::write(fd, at, size_t(end - at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            code = n < 0 ? errno : EIO;
            break;
        }
        at += n;
    }
    if (::close(fd) != 0 && code == 0 && errno != EINTR) {
        code = errno;
    }
    if (code != 0) {
        ::unlink(name.constData());
    }
    return code;
}

} // namespace

QString StagedFiles::stagingName(const QString& path) {
    return path + QStringLiteral(".part");
}

QString StagedFiles::keptOldName(const QString& path) {
    return path + QStringLiteral(".old.part");
}

StagedFiles::~StagedFiles() {
    for (const Entry& e : m_entries) {
        ::unlink(QFile::encodeName(e.staged).constData());
    }
    m_folders.removeEmpty();
}

Status StagedFiles::makeFolder(const QString& folder) {
    if (!m_folders.make(folder)) {
        return Status::failure(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    m_readyFolders.insert(folder);
    return {};
}

Status StagedFiles::stage(const QString& path, const QByteArray& bytes) {
    Entry entry{stagingName(path), path, path.lastIndexOf(QLatin1Char('/')) + 1};
    if (const QString folder = folderOf(path, entry.nameAt); !m_readyFolders.contains(folder)) {
        if (Status s = makeFolder(folder); !s) {
            return s;
        }
    }
    if (!m_fileSizeSignalIgnored) {
        // Past the file-size limit the system would end the whole program with SIGXFSZ;
        // ignored, the write fails with "File too large" and is reported like a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        m_fileSizeSignalIgnored = true;
    }
    // The user chose the final name; the staging name would only puzzle.
    if (const int code = writeNewFile(QFile::encodeName(entry.staged), bytes); code != 0) {
        return Status::failure(systemWriteError(path, code));
    }
    m_entries.push_back(std::move(entry));
    if (m_entries.size() % kFilesPerEarlySync == 0) {
        m_earlySync.start(folderOf(path, m_entries.back().nameAt));
    }
    return {};
}

Status StagedFiles::findReplaced() {
    QHash<QString, std::optional<QSet<QString>>> folders;
    for (Entry& e : m_entries) {
        const QString folder = folderOf(e.path, e.nameAt);
        auto it = folders.find(folder);
        if (it == folders.end()) {
            it = folders.insert(folder, namesIn(folder));
        }
        const bool listed = !it->has_value() || (*it)->contains(e.path.mid(e.nameAt));
        if (!listed) {
            continue;
        }
        // Renames in the folders the staged files were just written to fail only where the
        // name holds something else than a file, or a file the user protected; both are
        // looked for before anything is replaced.
        const QFileInfo target(e.path);
        e.replaces = target.exists();
        if (e.replaces && !target.isFile()) {
            return Status::failure(notARegularFileError(e.path));
        }
        if (e.replaces && !target.isWritable()) {
            return Status::failure(
                QStringLiteral("Cannot write %1: permission denied").arg(e.path));
        }
    }
    return {};
}

Status StagedFiles::commit() {
    if (Status s = findReplaced(); !s) {
        return s;
    }
    // Every staged file is made durable, by one sync of each folder's file system, before any
    // goes in place: a crash then cannot leave an empty file where an old one was.
    m_earlySync.wait();
    QHash<QString, int> folders;
    const auto closeFolders = [&folders] {
        for (const int fd : std::as_const(folders)) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    };
    for (const Entry& e : m_entries) {
        const QString folder = folderOf(e.path, e.nameAt);
        if (folders.contains(folder)) {
            continue;
        }
        const int fd =
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folders.insert(folder, fd);
        if (fd >= 0 && ::syncfs(fd) != 0) {
            const int code = errno;
            closeFolders();
            return Status::failure(
                QStringLiteral("Cannot write %1: %2").arg(e.path, systemReason(code)));
        }
    }
    // A second name for every file to be replaced, so that it can be put back.
    for (Entry& e : m_entries) {
        if (!e.replaces) {
            continue;
        }
        const QString kept = keptOldName(e.path);
        QFile::remove(kept);
        if (::link(QFile::encodeName(e.path).constData(), QFile::encodeName(kept).constData()) !=
                0 &&
            !QFile::copy(e.path, kept)) {
            const int code = errno;
            undo(0);
            closeFolders();
            return Status::failure(
                QStringLiteral("Cannot write %1: the old file could not be kept while the new "
                               "one is put in place (%2)")
                    .arg(e.path, systemReason(code)));
        }
        e.keptOld = true;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (std::rename(QFile::encodeName(e.staged).constData(),
                        QFile::encodeName(e.path).constData()) != 0) {
            const int code = errno;
            undo(i);
            closeFolders();
            return Status::failure(
                QStringLiteral("Cannot write %1: %2").arg(e.path, systemReason(code)));
        }
    }
    // The renames themselves are made durable with each folder; a folder that cannot be
    // synced still holds every file.
    for (const int fd : std::as_const(folders)) {
        if (fd >= 0) {
            ::fsync(fd);
        }
    }
    closeFolders();
    for (const Entry& e : m_entries) {
        if (e.keptOld) {
            QFile::remove(keptOldName(e.path));
        }
    }
    m_entries.clear();
    m_folders.keep();
    return {};
}

void StagedFiles::undo(size_t count) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        const QString kept = keptOldName(e.path);
        if (i < count) {
            if (e.keptOld) {
                std::rename(QFile::encodeName(kept).constData(),
                            QFile::encodeName(e.path).constData());
            } else {
                QFile::remove(e.path);
            }
        } else if (e.keptOld) {
            QFile::remove(kept);
        }
    }
    for (Entry& e : m_entries) {
        e.keptOld = false;
    }
}

} // namespace tavrel
