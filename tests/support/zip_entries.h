#pragma once

// Reads a ZIP archive back with libzip, for tests of what the program writes.

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <utility>
#include <vector>

namespace tavrel::testing {

/// Entries of a ZIP archive: name and data, in order; none when libzip cannot open it.
inline std::vector<std::pair<QString, QByteArray>> zipEntries(const QByteArray& zipBytes) {
    std::vector<std::pair<QString, QByteArray>> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(
        zipBytes.constData(), static_cast<zip_uint64_t>(zipBytes.size()), 0, &error);
    zip_t* archive = zip_open_from_source(src, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(src);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.emplace_back(QString::fromUtf8(st.name), data);
    }
    zip_close(archive);
    return out;
}

} // namespace tavrel::testing
