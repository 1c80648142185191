#pragma once

#include "core/file_writer.h"
#include "screens/batch_conversion_screen_state.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace tavrel::testing {

/// Encodes a w x h picture filled with one colour.
inline QByteArray encodedPicture(int w, int h, const char* format = "PNG",
                                 QColor color = Qt::blue) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// Writes a file into the folder and gives its path.
inline QString putFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeFileAtomically(path, bytes).ok());
    return path;
}

/// Entries of a ZIP archive: name and data, in order.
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

/// Waits until every thumbnail of the state has been read.
inline ::testing::AssertionResult waitForThumbnails(BatchConversionScreenState& state) {
    QSignalSpy spy(&state, &BatchConversionScreenState::thumbnailReady);
    while (state.pendingThumbnails() > 0) {
        if (!spy.wait(10000)) {
            return ::testing::AssertionFailure() << "thumbnails still pending";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Starts a run and waits for its end; false when it did not end in time.
inline ::testing::AssertionResult runToEnd(BatchConversionScreenState& state) {
    QSignalSpy spy(&state, &BatchConversionScreenState::runFinished);
    state.processImages();
    if (!spy.wait(30000)) {
        return ::testing::AssertionFailure() << "the run did not end";
    }
    return ::testing::AssertionSuccess();
}

} // namespace tavrel::testing
