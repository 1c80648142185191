#pragma once

#include "base/created_folders.h"
#include "base/result.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

namespace tavrel {

/// When a written file is synced to disk before it is renamed into place.
enum class FileSync {
    IfReplacing, ///< only when it replaces a file, which a crash could otherwise lose
    Always,      ///< also a new file, such as one staged to replace another later
};

/// A file written piece by piece beside its target and renamed into place by commit(): until
/// then the target stays as it was, and a writer that goes without commit() leaves nothing,
/// nor the folders it made. Every piece is checked as it is written (a full disk or a
/// file-size limit is reported with the system's reason, such as "No space left on device" or
/// "File too large"); SIGXFSZ is ignored so that a file-size limit fails the write instead of
/// ending the program. An existing target that is not a regular file (a folder, device or
/// named pipe) is refused, never replaced and never opened, and so is one the user protected.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(QString path, FileSync sync = FileSync::IfReplacing);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Makes missing parent folders and opens the temporary file.
    Status open();
    Status write(const char* data, qint64 size);
    Status write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    /// Writes over bytes already written, from `offset` on (a header filled in afterwards).
    Status writeAt(qint64 offset, const char* data, qint64 size);
    /// Bytes written so far.
    qint64 size() const { return m_size; }
    /// Puts the file in place (synced first where FileSync asks for it).
    Status commit();

private:
    /// Writes all of the bytes at the end of the file, or at the offset when one is given.
    Status writeAll(int fd, const char* data, qint64 size, std::optional<qint64> offset);
    Status fail(const QString& reason);

    QString m_path;
    FileSync m_sync;
    bool m_replacing = false;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_size = 0;
    CreatedFolders m_folders;
};

/// The reason a write gives for a target that is not a regular file.
QString notARegularFileError(const QString& path);

/// "Cannot write PATH: REASON" for the system's error code; permission failures read
/// "permission denied", in lower case, as callers' message rules expect.
QString systemWriteError(const QString& path, int code);

} // namespace tavrel
