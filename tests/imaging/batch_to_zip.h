#pragma once

// A batch run into a ZIP file in a folder of its own, read back whole for the test.

#include "imaging/batch_converter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tavrel::test {

/// The run's outcome and, when it was ok, the bytes of the finished ZIP file.
struct ConvertedBatch : BatchConversionResult {
    QByteArray zip;
};

inline ConvertedBatch convertToZip(const QStringList& files, const BatchOptions& options,
                                   const BatchCallbacks& callbacks = {}, int workers = 0) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.zip"));
    ZipFileWriter zip(path);
    EXPECT_TRUE(zip.open());
    ConvertedBatch out;
    static_cast<BatchConversionResult&>(out) =
        convertBatch(files, options, zip, callbacks, workers);
    if (out.ok) {
        EXPECT_TRUE(zip.finish());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        out.zip = file.readAll();
    }
    return out;
}

} // namespace tavrel::test
