#include "base/staged_files.h"

#include "base/file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace tavrel {

namespace {

QString systemReason(int code) {
    return qt_error_string(code);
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
        QFile::remove(e.staged);
    }
    m_folders.removeEmpty();
}

Status StagedFiles::makeFolder(const QString& folder) {
    if (!m_folders.make(folder)) {
        return Status::failure(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    return {};
}

Status StagedFiles::stage(const QString& path, const QByteArray& bytes) {
    if (Status s = makeFolder(QFileInfo(path).absolutePath()); !s) {
        return s;
    }
    const QString staged = stagingName(path);
    // A file that will replace another is synced now, so that the rename in commit() cannot
    // leave an empty file where the old one was after a crash.
    const FileSync sync = QFileInfo::exists(path) ? FileSync::Always : FileSync::IfReplacing;
    if (Status s = writeFileAtomically(staged, bytes, sync); !s) {
        // The user chose the final name; the staging name would only puzzle.
        return Status::failure(QString(s.error()).replace(staged, path));
    }
    m_entries.push_back({staged, path});
    return {};
}

Status StagedFiles::commit() {
    // Renames in the folders the staged files were just written to fail only where the name
    // holds something else than a file, or a file the user protected; both are looked for
    // before anything is replaced.
    for (const Entry& e : m_entries) {
        const QFileInfo target(e.path);
        if (target.exists() && !target.isFile()) {
            return Status::failure(notARegularFileError(e.path));
        }
        if (target.exists() && !target.isWritable()) {
            return Status::failure(
                QStringLiteral("Cannot write %1: permission denied").arg(e.path));
        }
    }
    // A second name for every file to be replaced, so that it can be put back.
    for (Entry& e : m_entries) {
        if (!QFileInfo::exists(e.path)) {
            continue;
        }
        const QString kept = keptOldName(e.path);
        QFile::remove(kept);
        if (::link(QFile::encodeName(e.path).constData(), QFile::encodeName(kept).constData()) !=
                0 &&
            !QFile::copy(e.path, kept)) {
            const int code = errno;
            undo(0);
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
            return Status::failure(
                QStringLiteral("Cannot write %1: %2").arg(e.path, systemReason(code)));
        }
    }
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
