#include "base/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>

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

QString systemError(const QString& path, int code) {
    return writeError(path, qt_error_string(code), code == EACCES || code == EPERM);
}

// Writes straight to the descriptor: QFileDevice's own buffer would hold back up to 16 KiB whose
// failed flush commit() does not report, and a short write would leave no reason behind.
int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        data += n;
        left -= n;
    }
    return 0;
}

} // namespace

Status writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // A rename would put a regular file where a device or a pipe was (as root even over
    // /dev/null), and opening a pipe without a reader would never return.
    if (info.exists() && !info.isFile()) {
        return Status::failure(
            QStringLiteral("Cannot write %1: it is not a regular file (a folder, device or named "
                           "pipe); choose a file name")
                .arg(path));
    }
    if (!QDir().mkpath(info.absolutePath())) {
        return Status::failure(QStringLiteral("Cannot create folder %1").arg(info.absolutePath()));
    }
    // Past the file-size limit the system would end the whole program with SIGXFSZ; ignored,
    // the write fails with "File too large" and is reported like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const bool replacing = info.exists();
    if (replacing && !info.isWritable()) {
        // Renaming over it would work in a writable folder, but the user protected this file.
        return Status::failure(writeError(path, QString(), true));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::failure(writeError(path, file));
    }
    const int fd = file.handle();
    int code = fd < 0 ? EBADF : writeAll(fd, bytes);
    // Syncing costs a disk round trip; it matters only where an old file could be lost.
    if (code == 0 && replacing && ::fsync(fd) != 0 && errno != EINVAL) {
        code = errno;
    }
    if (code != 0) {
        file.cancelWriting();
        return Status::failure(systemError(path, code));
    }
    if (!file.commit()) {
        return Status::failure(writeError(path, file));
    }
    return {};
}

Result<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<QByteArray>::failure(
            QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    return file.readAll();
}

} // namespace tavrel
