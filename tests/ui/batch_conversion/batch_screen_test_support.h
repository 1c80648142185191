#pragma once

#include "base/file_writer.h"
#include "support/zip_entries.h"
#include "ui/batch_conversion/batch_conversion_screen_state.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
