/*
 * Tests saveResizedImage, which writes an image as a PNG named from a timestamp into a folder, and
 * the two status messages built from its result. One test saves a half-transparent image and reads
 * it back. The other checks that a null image, a folder that is a file and an empty folder all
 * fail without leaving any file.
 */
#include "imaging/resized_image_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// The parse result is dereferenced unchecked, so callers must pass a valid local ISO time.
TimePoint at(const char* local) {
    return *parseLocalIso(QString::fromLatin1(local));
}

TEST(ResizedImageSave, WritesThePngOfTheShownImage) {
    QTemporaryDir dir;
    QImage shown(256, 192, QImage::Format_ARGB32);
    shown.fill(qRgba(10, 20, 30, 128));
    shown.setPixel(255, 191, qRgba(255, 0, 0, 255));
    const auto path = saveResizedImage(shown, dir.path(), at("2026-12-16T06:45:12.123"));
    ASSERT_TRUE(path) << path.error().toStdString();
    // In the file name the time's colons become hyphens and the milliseconds stay.
    EXPECT_EQ(*path, dir.path() + "/resized_image_2026-12-16T06-45-12.123.png");
    EXPECT_EQ(resizedImageSavedMessage(*path), "Resized image saved to: " + *path);

    QImage back(*path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(256, 192));
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32).pixel(255, 191), qRgba(255, 0, 0, 255));
    // Alpha 128 reads back unchanged, so the saved PNG keeps its alpha channel.
    EXPECT_EQ(qAlpha(back.convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 128);
}

TEST(ResizedImageSave, FailuresLeaveNoFile) {
    QTemporaryDir dir;
    const TimePoint now = at("2026-12-16T06:45:12.123");
    const auto none = saveResizedImage(QImage(), dir.path(), now);
    EXPECT_FALSE(none);
    EXPECT_EQ(resizedImageFailedMessage(none.error()),
              "Failed to save resized image: Failed to convert image to bytes");

    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(saveResizedImage(img, dir.filePath("file"), now)) << "folder is a file";
    EXPECT_FALSE(saveResizedImage(img, QString(), now));
    // Only the blocker file remains, so none of the failed saves left a file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"file"});
}

} // namespace
} // namespace tavrel
