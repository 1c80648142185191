/*
 * Runs convertBatch over four PNGs with a cancel callback that lets only its first query pass. It
 * checks that the run reports Cancelled, that no archive or temporary file remains in the folder
 * after the ZIP writer goes away, and that progress fired at most twice.
 */
#include "base/file_writer.h"
#include "batch_test_support.h"
#include "imaging/batch_converter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace tavrel {
namespace {

TEST(BatchCancel, ACancelledRunConvertsNothingMoreAndBuildsNoArchive) {
    QTemporaryDir dir;
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFileAtomically(path, bytes).ok());
        return path;
    };
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        files << put(QStringLiteral("p%1.png").arg(i),
                     test::qtEncoded(test::patternImage(32, 32, false), "PNG"));
    }
    std::atomic<int> asked{0};
    BatchCallbacks callbacks;
    int progress = 0;
    callbacks.progress = [&](const QString&) { ++progress; };
    // asked counts the queries: the first gives 1 > 1, false, and every later one gives true.
    callbacks.cancelled = [&] { return ++asked > 1; }; // the first picture goes through
    const QString out = dir.filePath(QStringLiteral("out.zip"));
    {
        // The writer lives in its own scope so it is destroyed before the folder is listed.
        ZipFileWriter zip(out);
        ASSERT_TRUE(zip.open());
        const BatchConversionResult result = convertBatch(files, BatchOptions{}, zip, callbacks, 1);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QStringLiteral("Cancelled"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4) << "no archive, no temporary";
    EXPECT_LE(progress, 2); // "Processing 4 images..." and at most the first picture
}

} // namespace
} // namespace tavrel
