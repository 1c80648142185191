/*
 * Helpers over AtomicFileWriter: write a byte array, copy a file piece by piece, and read a file
 * whole. Each returns the first failure's Status.
 */
#include "base/file_writer.h"

#include <QFile>

namespace tavrel {

Status writeFileAtomically(const QString& path, const QByteArray& bytes, FileSync sync) {
    AtomicFileWriter file(path, sync);
    if (Status s = file.open(); !s) {
        return s;
    }
    if (Status s = file.write(bytes); !s) {
        return s;
    }
    return file.commit();
}

Status copyFileAtomically(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return Status::failure(
            QStringLiteral("Cannot read %1: %2").arg(from, source.errorString()));
    }
    AtomicFileWriter target(to);
    if (Status s = target.open(); !s) {
        return s;
    }
    // A 1 MiB piece bounds memory whatever the source's size. Zero-filling is skipped because only
    // the n bytes just read are written.
    QByteArray piece(qsizetype(1) << 20, Qt::Uninitialized);
    while (true) {
        const qint64 n = source.read(piece.data(), piece.size());
        if (n < 0) {
            // Returning here destroys the target without commit, so its temporary file and any
            // folders it made go away.
            return Status::failure(
                QStringLiteral("Cannot read %1: %2").arg(from, source.errorString()));
        }
        if (n == 0) {
            break;
        }
        if (Status s = target.write(piece.constData(), n); !s) {
            return s;
        }
    }
    return target.commit();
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
