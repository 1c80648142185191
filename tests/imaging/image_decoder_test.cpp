#include "batch_test_support.h"

#include "imaging/gif_structure.h"
#include "imaging/image_decoder.h"
#include "imaging/picture_decoder.h"
#include "imaging/picture_file_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tavrel {
namespace {

using test::makeGif;
using test::patternImage;
using test::qtEncoded;

/// A 1 x 1 GIF with a two-colour table; its LZW minimum code size is byte 29.
QByteArray tinyGif() {
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00"
                      "\x00\x00\x00\xff\xff\xff"
                      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                      "\x02\x02\x44\x01\x00;",
                      35);
}

QByteArray withCodeSize(QByteArray gif, char size) {
    gif[29] = size;
    return gif;
}

QByteArray animation() {
    return makeGif(32, 64, {{Qt::red, 10}, {Qt::green, 10}, {Qt::blue, 10}}, 0);
}

/// Both decoders, the sheet's and the batch's, judge the same data alike.
void expectRefusedAsCorrupted(const QByteArray& bytes, const std::string& what) {
    const Result<QImage> sheet = decodeImage(bytes);
    ASSERT_FALSE(sheet) << what;
    // "decode" is what makes the load message say the file may be corrupted.
    EXPECT_TRUE(sheet.error().contains(QLatin1String("decode")))
        << what << ": " << sheet.error().toStdString();
    const PictureDecodeResult picture = decodePicture(bytes);
    EXPECT_EQ(picture.kind, PictureDecodeResult::Kind::Failed) << what;
}

TEST(ImageDecoder, WholePicturesDecode) {
    const QByteArray jpeg = qtEncoded(patternImage(40, 24, false), "JPEG");
    const struct {
        const char* what;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"png", qtEncoded(patternImage(5, 3, true), "PNG"), {5, 3}},
        {"jpeg", jpeg, {40, 24}},
        // Phone photos carry a clip after the picture's end marker; bytes there may look like a
        // start-of-scan marker.
        {"jpeg with data after its end",
         jpeg + QByteArray("\xff\xda\x00\x08 clip \xff\xda", 12),
         {40, 24}},
        {"gif", animation(), {32, 64}},
        {"tiny gif", tinyGif(), {1, 1}},
    };
    for (const auto& c : cases) {
        const Result<QImage> image = decodeImage(c.bytes);
        ASSERT_TRUE(image) << c.what << ": " << image.error().toStdString();
        EXPECT_EQ(image->size(), c.size) << c.what;
        EXPECT_EQ(decodePicture(c.bytes).kind, PictureDecodeResult::Kind::Decoded) << c.what;
    }
}

TEST(ImageDecoder, DataCutShortOrBrokenIsCorrupted) {
    const QByteArray jpeg = qtEncoded(patternImage(40, 24, false), "JPEG");
    expectRefusedAsCorrupted(jpeg.left(jpeg.size() * 2 / 3), "jpeg cut short");
    expectRefusedAsCorrupted(jpeg.chopped(2), "jpeg without its end marker");
    expectRefusedAsCorrupted(withCodeSize(tinyGif(), 0), "LZW code size 0");
    expectRefusedAsCorrupted(withCodeSize(tinyGif(), 12), "LZW code size 12");
    const QByteArray gif = animation();
    // Every cut, from inside the screen descriptor to just before the trailer.
    for (qsizetype n = 8; n < gif.size(); ++n) {
        expectRefusedAsCorrupted(gif.left(n), "gif cut to " + std::to_string(n) + " bytes");
    }
}

TEST(GifStructure, JudgesOnlyGifData) {
    EXPECT_FALSE(gifStructureDefect(QByteArray("\x89PNG\r\n", 6)));
    EXPECT_FALSE(gifStructureDefect(tinyGif()));
    EXPECT_FALSE(gifStructureDefect(tinyGif() + QByteArray("padding")));
    EXPECT_TRUE(gifStructureDefect(tinyGif().left(12)));
}

TEST(PictureFileReader, RefusesWhatIsTooLargeOrNoFileBeforeReading) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();

    const Result<QByteArray> whole = readPictureFile(path, 100);
    ASSERT_TRUE(whole) << whole.error().toStdString();
    EXPECT_EQ(whole->size(), 100);

    const Result<QByteArray> large = readPictureFile(path, 99);
    ASSERT_FALSE(large);
    EXPECT_TRUE(large.error().contains(QLatin1String("too large"))) << large.error().toStdString();

    // A device never ends: it must be refused, not read until memory runs out.
    for (const QString& other : {QStringLiteral("/dev/zero"), dir.path()}) {
        const Result<QByteArray> r = readPictureFile(other);
        ASSERT_FALSE(r) << other.toStdString();
        EXPECT_TRUE(r.error().contains(QLatin1String("not a regular file")))
            << r.error().toStdString();
    }
    EXPECT_FALSE(readPictureFile(dir.filePath(QStringLiteral("missing.png"))));
}

} // namespace
} // namespace tavrel
