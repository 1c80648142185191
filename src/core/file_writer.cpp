/*
 * Writes whole files through QSaveFile, which writes to a temporary file and renames it over the
 * target on commit, and reads whole files with QFile. Failures come back as Status or Result
 * errors whose text names the path.
 */
#include "core/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavrel {

namespace {
// Permission failures are named in lower case so that callers' message rules recognise them.
QString writeError(const QString& path, const QFileDevice& file) {
    // Matching 'ermission denied' catches the system message in either capitalisation as well as
    // the error code.
    if (file.error() == QFileDevice::PermissionsError ||
        file.errorString().contains(QLatin1String("ermission denied"))) {
        return QStringLiteral("Cannot write %1: permission denied").arg(path);
    }
    return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
}
} // namespace

Status writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // mkpath also succeeds when the folder already exists, so only a real creation failure stops
    // the write.
    if (!QDir().mkpath(info.absolutePath())) {
        return Status::failure(QStringLiteral("Cannot create folder %1").arg(info.absolutePath()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::failure(writeError(path, file));
    }
    // A short write is a failure. The message is taken first, then cancelWriting discards the
    // temporary file, so the target is never touched.
    if (file.write(bytes) != bytes.size()) {
        const QString error = writeError(path, file);
        file.cancelWriting();
        return Status::failure(error);
    }
    // commit renames the temporary file over the target; when it fails, the target keeps its old
    // content.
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
