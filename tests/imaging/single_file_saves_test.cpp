/*
 * Covers the single-file saves: cropping one frame of a sheet into a timestamped PNG, encoding a
 * frame or the whole sheet to PNG bytes with their error messages, and writing metrics text to a
 * file as UTF-8.
 */
#include "imaging/single_file_saves.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tavrel;

TEST(SingleFileSaves, FramePictureSheetPictureAndMetricsBytes) {
    QImage sheet(4, 2, QImage::Format_ARGB32);
    sheet.fill(qRgba(10, 20, 30, 255));
    sheet.setPixel(2, 0, qRgba(1, 2, 3, 40));

    QTemporaryDir dir;
    const TimePoint t = *parseLocalIso(QStringLiteral("2025-03-14T09:26:53.589"));
    const Result<QString> path =
        saveFramePicture(sheet, FrameRect{1, 0, 1, 2, 0, 2, 2}, 3, dir.path(), t);
    ASSERT_TRUE(path) << path.error().toStdString();
    EXPECT_EQ(*path, dir.path() + QStringLiteral("/frame_3_2025-03-14T09-26-53.589.png"));
    // The saved frame is 2 x 2 and its (0, 0) is sheet pixel (2, 0), the half-transparent one, so
    // the crop starts at column 2 and keeps alpha.
    const QImage frame = QImage(*path).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(frame.size(), QSize(2, 2));
    EXPECT_EQ(frame.pixel(0, 0), qRgba(1, 2, 3, 40));

    // A frame with zero size cannot be encoded and reports this message instead of bytes.
    EXPECT_EQ(framePicturePng(sheet, FrameRect{0, 0, 0, 0, 0, 0, 2}).error(),
              QStringLiteral("Failed to convert frame to bytes"));
    EXPECT_EQ(sheetPicturePng(QImage()).error(),
              QStringLiteral("Failed to convert image to bytes"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(*sheetPicturePng(sheet)));
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), sheet);

    // × (U+00D7) is written as its two UTF-8 bytes C3 97.
    EXPECT_EQ(metricsFileBytes(QStringLiteral("3 \u00d7 4")), QByteArray("3 \xc3\x97 4"));
    const QString txt = dir.filePath(QStringLiteral("m.txt"));
    ASSERT_TRUE(saveMetricsFile(txt, QStringLiteral("No frames calculated")));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("No frames calculated"));
    // Fails because m.txt is a file, not a folder.
    EXPECT_FALSE(saveMetricsFile(dir.filePath(QStringLiteral("m.txt/x.txt")), QStringLiteral("x")));
}
