#include "imaging/zip_writer.h"

#include <zip.h>

#include <QSet>

namespace tavrel {

namespace {

Result<QByteArray> zipFailure(const QString& what, zip_error_t* error) {
    return Result<QByteArray>::failure(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(zip_error_strerror(error))));
}

Result<QByteArray> archiveFailure(const QString& what, zip_t* archive) {
    const QString text = QString::fromUtf8(zip_strerror(archive));
    zip_discard(archive);
    return Result<QByteArray>::failure(QStringLiteral("%1: %2").arg(what, text));
}

/// Unique names in entry order; a repeated name is numbered from 2.
std::vector<QString> uniqueNames(const std::vector<ZipEntry>& entries) {
    QSet<QString> used;
    for (const ZipEntry& e : entries) {
        used.insert(e.name);
    }
    QSet<QString> taken;
    std::vector<QString> names;
    names.reserve(entries.size());
    for (const ZipEntry& e : entries) {
        QString name = e.name;
        for (int n = 2; taken.contains(name); ++n) {
            name = numberedEntryName(e.name, n);
            if (used.contains(name)) {
                name = e.name; // a later or earlier entry already has that name: next number
            }
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

} // namespace

QString numberedEntryName(const QString& name, int n) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    return dot < 0 ? name + suffix : name.left(dot) + suffix + name.mid(dot);
}

Result<QByteArray> buildZip(std::vector<ZipEntry> entries) {
    if (entries.empty()) {
        // libzip writes nothing for an archive without entries; this is the empty archive:
        // only the end-of-central-directory record.
        QByteArray empty(22, '\0');
        empty[0] = 'P';
        empty[1] = 'K';
        empty[2] = 5;
        empty[3] = 6;
        return empty;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        const auto r = zipFailure(QStringLiteral("Cannot create ZIP buffer"), &error);
        zip_error_fini(&error);
        return r;
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        const auto r = zipFailure(QStringLiteral("Cannot create ZIP archive"), &error);
        zip_source_free(buffer);
        zip_error_fini(&error);
        return r;
    }
    zip_error_fini(&error);
    zip_source_keep(buffer); // the archive's close must leave the written bytes to us

    const std::vector<QString> names = uniqueNames(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry& e = entries[i];
        zip_source_t* data = zip_source_buffer(archive, e.data.constData(),
                                               static_cast<zip_uint64_t>(e.data.size()), 0);
        if (data == nullptr) {
            zip_source_free(buffer);
            return archiveFailure(QStringLiteral("Cannot add %1").arg(names[i]), archive);
        }
        const QByteArray name = names[i].toUtf8();
        const zip_int64_t index = zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            zip_source_free(buffer);
            return archiveFailure(QStringLiteral("Cannot add %1").arg(names[i]), archive);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 0) != 0 ||
            zip_file_set_mtime(archive, at, e.modified, 0) != 0) {
            zip_source_free(buffer);
            return archiveFailure(QStringLiteral("Cannot add %1").arg(names[i]), archive);
        }
    }
    if (zip_close(archive) != 0) {
        zip_source_free(buffer);
        return archiveFailure(QStringLiteral("Cannot write ZIP archive"), archive);
    }
    entries.clear(); // compressed into the buffer: not needed while it is copied out

    QByteArray out;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0 &&
        zip_source_open(buffer) == 0) {
        out.resize(static_cast<qsizetype>(stat.size));
        const zip_int64_t read =
            zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(out.size()));
        zip_source_close(buffer);
        if (read != static_cast<zip_int64_t>(out.size())) {
            out.clear();
        }
    }
    zip_source_free(buffer);
    if (out.isEmpty()) {
        return Result<QByteArray>::failure(QStringLiteral("Cannot read the built ZIP archive"));
    }
    return out;
}

} // namespace tavrel
