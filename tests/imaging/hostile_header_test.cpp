// Pictures whose headers claim far more than their data holds are refused by the sheet loader
// and the batch decoder alike, with the usual "too large" message and before their pixels are
// allocated (the sanitizer build fails any allocation over 2 GiB).

#include "batch_test_support.h"

#include "base/file_writer.h"
#include "imaging/image_decoder.h"
#include "imaging/picture_decoder.h"
#include "imaging/thumbnail_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

namespace tavrel {
namespace {

void putBigEndian16(QByteArray& b, qsizetype at, quint16 v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xFF);
}

QByteArray pngClaiming(quint32 w, quint32 h) {
    QByteArray png = test::qtEncoded(test::patternImage(4, 4, true), "PNG");
    // Signature (8), IHDR length (4), "IHDR" (4), width at 16, height at 20, CRC at 29.
    const auto put32 = [&](qsizetype at, quint32 v) {
        putBigEndian16(png, at, quint16(v >> 16));
        putBigEndian16(png, at + 2, quint16(v & 0xFFFF));
    };
    put32(16, w);
    put32(20, h);
    const QByteArray ihdr = png.mid(12, 17);
    put32(29,
          quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))));
    return png;
}

/// A JPEG whose frame header declares the given size over 8 x 8 pixels of data.
QByteArray jpegClaiming(quint16 w, quint16 h) {
    QByteArray jpeg = test::qtEncoded(test::patternImage(8, 8, false), "JPEG");
    for (qsizetype i = 2; i + 9 < jpeg.size();) {
        const auto marker = quint8(jpeg[i + 1]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            putBigEndian16(jpeg, i + 5, h);
            putBigEndian16(jpeg, i + 7, w);
            return jpeg;
        }
        i += 2 + (quint8(jpeg[i + 2]) << 8 | quint8(jpeg[i + 3]));
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

/// A GIF of `count` frames of one pixel each on a 512 x 512 screen: 1 MiB per decoded frame.
QByteArray gifOfFrames(int count) {
    QByteArray gif("GIF89a\x00\x02\x00\x02\x80\x00\x00", 13);
    gif += QByteArray("\x00\x00\x00\xff\xff\xff", 6);
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const QByteArray frame("\x21\xf9\x04\x00\x01\x00\x00\x00"
                           "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                           "\x02\x02\x44\x01\x00",
                           23);
    for (int i = 0; i < count; ++i) {
        gif += frame;
    }
    return gif + ';';
}

TEST(HostileHeader, RefusedAsTooLargeByBothDecoders) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool sheetRefuses; // the sheet loader reads only the first frame
        const char* claim; // named by the batch decoder's refusal, read from the header alone
    };
    const Case cases[] = {
        {"png declaring 50000 x 50000", pngClaiming(50000, 50000), true, "50000 x 50000"},
        {"jpeg declaring 65500 x 65500", jpegClaiming(65500, 65500), true, "65500 x 65500"},
        {"gif of 65535 frames", gifOfFrames(65535), false, "65535 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QImage> sheet = decodeImage(c.bytes);
        if (c.sheetRefuses) {
            ASSERT_FALSE(sheet);
            EXPECT_TRUE(sheet.error().contains(QLatin1String("too large")))
                << sheet.error().toStdString();
        } else {
            ASSERT_TRUE(sheet) << sheet.error().toStdString();
            EXPECT_EQ(sheet->size(), QSize(512, 512));
        }
        const PictureDecodeResult picture = decodePicture(c.bytes);
        EXPECT_EQ(picture.kind, PictureDecodeResult::Kind::Failed);
        EXPECT_TRUE(picture.picture.frames.empty());
        EXPECT_TRUE(picture.error.contains(QLatin1String("too large")) &&
                    picture.error.contains(QLatin1String(c.claim)))
            << picture.error.toStdString();
    }
}

TEST(HostileHeader, ChunkLongerThanThePngIsRefusedBeforeItIsRead) {
    // Found by fuzzing: 284 bytes whose last chunk claims 750 MB, which the PNG reader set
    // aside before finding the data missing.
    QFile file(QStringLiteral(TAVREL_TEST_DATA "/png_text_chunk_beyond_end.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Result<QImage> sheet = decodeImage(bytes);
    ASSERT_FALSE(sheet);
    EXPECT_EQ(sheet.error(), QStringLiteral("Could not decode image: the PNG data ends early"));
    // The batch leaves unreadable PNG data out without a word, as before.
    EXPECT_EQ(decodePicture(bytes).kind, PictureDecodeResult::Kind::Empty);
    // The same picture cut short inside its data is refused alike.
    EXPECT_FALSE(decodeImage(test::qtEncoded(test::patternImage(4, 4, true), "PNG").chopped(20)));
}

TEST(HostileHeader, BmpWithFewerRowsThanClaimedIsRefusedBeforeItIsRead) {
    // Found by fuzzing: 61 bytes claiming 4 x 50,331,645 pixels, which the BMP reader set
    // aside and filled before finding the rows missing.
    QFile file(QStringLiteral(TAVREL_TEST_DATA "/bmp_rows_beyond_data.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Result<QImage> sheet = decodeImage(bytes);
    ASSERT_FALSE(sheet);
    EXPECT_EQ(sheet.error(), QStringLiteral("Could not decode image: the BMP data ends early"));
    EXPECT_EQ(decodePicture(bytes).kind, PictureDecodeResult::Kind::Empty);
    // Found by fuzzing: 112 bytes whose width, bits per pixel and height multiply past 64 bits.
    QFile overflowing(QStringLiteral(TAVREL_TEST_DATA "/bmp_row_size_overflow.bmp"));
    ASSERT_TRUE(overflowing.open(QIODevice::ReadOnly));
    const QByteArray huge = overflowing.readAll();
    EXPECT_FALSE(decodeImage(huge));
    EXPECT_EQ(decodePicture(huge).kind, PictureDecodeResult::Kind::Empty);
    // Whole BMP files still load.
    EXPECT_TRUE(decodeImage(test::qtEncoded(test::patternImage(5, 3, false), "BMP")));
}

/// A 4 x 4 PNG whose text chunk before the pixels claims 1.5 GiB and holds 200 bytes.
QByteArray pngWithTextChunkClaiming1_5GiB() {
    const QByteArray png = test::qtEncoded(test::patternImage(4, 4, true), "PNG");
    const qsizetype afterHeader = 8 + 25; // signature, then the header chunk
    QByteArray chunk("\x60\x00\x00\x00tEXtcomment", 15);
    chunk += QByteArray(200, 'x');
    return png.left(afterHeader) + chunk;
}

// Qt's reader trusts such a chunk when asked only for the picture's size: it set 1.5 GiB aside
// and filled it for 20 seconds. Every reader of outside pictures refuses it first.
TEST(HostileHeader, ChunkBeforeThePixelsClaimingGigabytesIsRefusedByEveryReader) {
    const QByteArray bytes = pngWithTextChunkClaiming1_5GiB();
    ASSERT_LT(bytes.size(), 300);
    const Result<QImage> sheet = decodeImage(bytes);
    ASSERT_FALSE(sheet);
    EXPECT_EQ(sheet.error(), QStringLiteral("Could not decode image: the PNG data ends early"));
    EXPECT_EQ(decodePicture(bytes).kind, PictureDecodeResult::Kind::Empty);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.png"));
    ASSERT_TRUE(writeFileAtomically(path, bytes));
    const Result<QImage> thumbnail = readThumbnail(path, QSize(240, 300));
    ASSERT_FALSE(thumbnail);
    EXPECT_EQ(thumbnail.error(),
              QStringLiteral("Could not read %1: the PNG data ends early").arg(path));
}

} // namespace
} // namespace tavrel
