#include "imaging/thumbnail_reader.h"

#include "base/file_writer.h"
#include "batch_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

using test::qtEncoded;
using test::sixteenBitRgbPng;
using test::tiffWithOrientation;
using test::withExifSegment;

TEST(ThumbnailSize, ShrinksToFitAndNeverEnlarges) {
    const QSize bound(240, 300);
    struct Case {
        QSize source;
        QSize shown;
    };
    for (const Case c :
         {Case{{6000, 4000}, {240, 160}}, Case{{4000, 6000}, {200, 300}}, Case{{64, 32}, {64, 32}},
          Case{{240, 300}, {240, 300}}, Case{{10000, 1}, {240, 1}}, Case{{0, 10}, {}}}) {
        EXPECT_EQ(thumbnailSize(c.source, bound), c.shown)
            << c.source.width() << "x" << c.source.height();
    }
}

class ThumbnailRead : public ::testing::Test {
protected:
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeFileAtomically(path, bytes).ok());
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(ThumbnailRead, ReadsPicturesAtTheirShownSizeAndUpright) {
    const QSize bound(240, 300);
    const QString photo =
        put("photo.jpg", qtEncoded(test::patternImage(1800, 1200, false), "JPEG"));
    const QString sprite = put("sprite.png", qtEncoded(test::patternImage(64, 32, true), "PNG"));
    // Stored 480 x 320 and turned by its EXIF orientation: shown 200 x 300.
    const QString turned =
        put("turned.jpg", withExifSegment(qtEncoded(test::patternImage(480, 320, false), "JPEG"),
                                          tiffWithOrientation(6, true)));
    for (const auto& [path, size] :
         {std::pair{photo, QSize(240, 160)}, {sprite, QSize(64, 32)}, {turned, QSize(200, 300)}}) {
        const Result<QImage> image = readThumbnail(path, bound);
        ASSERT_TRUE(image.ok()) << image.error().toStdString();
        EXPECT_EQ(image->size(), size) << path.toStdString();
        EXPECT_EQ(image->format(), QImage::Format_ARGB32);
    }
}

/// A 32-bit BMP claiming w x h pixels, without any pixel data.
QByteArray bmpHeaderOnly(quint32 w, quint32 h) {
    const auto little = [](QByteArray& out, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.append(char((v >> (8 * i)) & 0xFF));
        }
    };
    QByteArray bmp("BM");
    little(bmp, 54 + w * h * 4, 4); // file size (wraps; readers go by the header)
    little(bmp, 0, 4);
    little(bmp, 54, 4); // pixel data offset
    little(bmp, 40, 4); // info header size
    little(bmp, w, 4);
    little(bmp, h, 4);
    little(bmp, 1, 2);  // planes
    little(bmp, 32, 2); // bits per pixel
    for (int i = 0; i < 6; ++i) {
        little(bmp, 0, 4);
    }
    return bmp;
}

TEST_F(ThumbnailRead, FailsOnWhatIsNoPictureOrTooLargeToReadWhole) {
    EXPECT_FALSE(readThumbnail(put("notes.png", "just notes"), QSize(240, 300)).ok());
    EXPECT_FALSE(readThumbnail(m_dir.filePath("missing.png"), QSize(240, 300)).ok());
    // Its header claims 324 MB of pixels that the file does not hold: refused before reading.
    const Result<QImage> claimed =
        readThumbnail(put("claimed.bmp", bmpHeaderOnly(9000, 9000)), QSize(240, 300));
    ASSERT_FALSE(claimed.ok());
    EXPECT_TRUE(claimed.error().endsWith(QStringLiteral("the BMP data ends early")))
        << claimed.error().toStdString();
}

// Qt's reader alone garbles a 16-bit RGB PNG with a colour key; the preview shows its own pixels.
TEST_F(ThumbnailRead, SixteenBitRgbPngWithAColourKeyShowsItsPixels) {
    const QByteArray png = sixteenBitRgbPng(
        {{{0xffff, 0, 0}, {0, 0x8080, 0xffff}, {0, 0x8080, 0xffff}, {0xffff, 0, 0}}},
        std::array<quint16, 3>{0xffff, 0, 0});
    const Result<QImage> shown = readThumbnail(put("keyed.png", png), QSize(240, 300));
    ASSERT_TRUE(shown) << shown.error().toStdString();
    ASSERT_EQ(shown->size(), QSize(4, 1));
    EXPECT_EQ(qAlpha(shown->pixel(0, 0)), 0);
    EXPECT_EQ(shown->pixel(1, 0), qRgba(0, 128, 255, 255));
    EXPECT_EQ(shown->pixel(2, 0), qRgba(0, 128, 255, 255));
    EXPECT_EQ(qAlpha(shown->pixel(3, 0)), 0);

    // A header claiming 2^31 - 1 pixels each way is refused before anything is read.
    QByteArray huge = png;
    for (const int at : {16, 20}) {
        huge.replace(at, 4, QByteArray("\x7f\xff\xff\xff", 4));
    }
    const Result<QImage> refused = readThumbnail(put("huge.png", huge), QSize(240, 300));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("too large")) << refused.error().toStdString();
}

} // namespace
} // namespace tavrel
