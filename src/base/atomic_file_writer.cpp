#include "base/atomic_file_writer.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <optional>

#include <unistd.h>

namespace tavrel {

namespace {

// Permission failures are named in lower case so that callers' message rules recognise them.
QString writeError(const QString& path, const QString& reason, bool permission) {
    if (permission || reason.contains(QLatin1String("ermission denied"))) {
        return QStringLiteral("Cannot write %1: permission denied").arg(path);
    }
    return QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

QString writeError(const QString& path, const QFileDevice& file) {
    return writeError(path, file.errorString(), file.error() == QFileDevice::PermissionsError);
}

} // namespace

QString systemWriteError(const QString& path, int code) {
    return writeError(path, qt_error_string(code), code == EACCES || code == EPERM);
}

QString notARegularFileError(const QString& path) {
    return QStringLiteral("Cannot write %1: it is not a regular file (a folder, device or named "
                          "pipe); choose a file name")
        .arg(path);
}

AtomicFileWriter::AtomicFileWriter(QString path, FileSync sync)
    : m_path(std::move(path)), m_sync(sync) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset(); // the temporary file goes before its folder
    }
    m_folders.removeEmpty();
}

Status AtomicFileWriter::fail(const QString& reason) {
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_folders.removeEmpty();
    return Status::failure(reason);
}

Status AtomicFileWriter::open() {
    const QFileInfo info(m_path);
    // A rename would put a regular file where a device or a pipe was (as root even over
    // /dev/null), and opening a pipe without a reader would never return.
    if (info.exists() && !info.isFile()) {
        return fail(notARegularFileError(m_path));
    }
    m_replacing = info.exists();
    if (m_replacing && !info.isWritable()) {
        // Renaming over it would work in a writable folder, but the user protected this file.
        return fail(writeError(m_path, QString(), true));
    }
    if (!m_folders.make(info.absolutePath())) {
        return fail(QStringLiteral("Cannot create folder %1").arg(info.absolutePath()));
    }
    // Past the file-size limit the system would end the whole program with SIGXFSZ; ignored,
    // the write fails with "File too large" and is reported like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        return fail(writeError(m_path, *m_file));
    }
    return {};
}

// Writes straight to the descriptor: QFileDevice's own buffer would hold back up to 16 KiB whose
// failed flush commit() does not report, and a short write would leave no reason behind.
Status AtomicFileWriter::write(const char* data, qint64 size) {
    const int fd = m_file ? m_file->handle() : -1;
    if (fd < 0) {
        return fail(systemWriteError(m_path, EBADF));
    }
    if (Status s = writeAll(fd, data, size, std::nullopt); !s) {
        return s;
    }
    m_size += size;
    return {};
}

Status AtomicFileWriter::writeAt(qint64 offset, const char* data, qint64 size) {
    const int fd = m_file ? m_file->handle() : -1;
    if (fd < 0 || offset < 0 || offset + size > m_size) {
        return fail(systemWriteError(m_path, fd < 0 ? EBADF : EINVAL));
    }
    return writeAll(fd, data, size, offset);
}

Status AtomicFileWriter::writeAll(int fd, const char* data, qint64 size,
                                  std::optional<qint64> offset) {
    while (size > 0) {
        const auto chunk = static_cast<size_t>(size);
        const ssize_t n = offset ? ::pwrite(fd, data, chunk, *offset) : ::write(fd, data, chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail(systemWriteError(m_path, n < 0 ? errno : EIO));
        }
        data += n;
        size -= n;
        if (offset) {
            *offset += n;
        }
    }
    return {};
}

Status AtomicFileWriter::commit() {
    if (!m_file) {
        return fail(systemWriteError(m_path, EBADF));
    }
    // Syncing costs a disk round trip; it matters only where an old file could be lost.
    if ((m_replacing || m_sync == FileSync::Always) && ::fsync(m_file->handle()) != 0 &&
        errno != EINVAL) {
        return fail(systemWriteError(m_path, errno));
    }
    if (!m_file->commit()) {
        const QString reason = writeError(m_path, *m_file);
        m_file.reset();
        return fail(reason);
    }
    m_file.reset();
    m_folders.keep();
    return {};
}

} // namespace tavrel
