#include "batch_test_support.h"

#include "imaging/gif_structure.h"
#include "imaging/image_decoder.h"
#include "imaging/picture_decoder.h"
#include "imaging/picture_file_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <QFile>
#include <QTemporaryDir>

namespace tavrel {
namespace {

using test::makeGif;
using test::patternImage;
using test::qtEncoded;
using test::sixteenBitRgbPng;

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

// Qt's reader alone garbles a 16-bit RGB PNG with a colour key (pixels squeezed to the left).
// Only the key's exact 16-bit colour turns transparent: a colour one step away stays opaque.
TEST(ImageDecoder, SixteenBitRgbPngWithAColourKeyKeepsItsPixels) {
    const std::array<std::array<quint16, 3>, 4> pixels = {
        {{0xffff, 0, 0}, {0xffff, 0, 1}, {0, 0x8080, 0xffff}, {0xffff, 0, 0}}};
    for (const bool keyed : {true, false}) {
        const QByteArray png = sixteenBitRgbPng(
            pixels, keyed ? std::optional(std::array<quint16, 3>{0xffff, 0, 0}) : std::nullopt);
        const Result<QImage> sheet = decodeImage(png);
        ASSERT_TRUE(sheet) << sheet.error().toStdString();
        const PictureDecodeResult batch = decodePicture(png);
        ASSERT_EQ(batch.kind, PictureDecodeResult::Kind::Decoded);
        for (const QImage& image : {*sheet, batch.picture.frames.front().image}) {
            ASSERT_EQ(image.size(), QSize(4, 1));
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), keyed ? 0 : 255);
            EXPECT_EQ(image.pixel(1, 0), qRgba(255, 0, 0, 255));
            EXPECT_EQ(image.pixel(2, 0), qRgba(0, 128, 255, 255));
            EXPECT_EQ(qAlpha(image.pixel(3, 0)), keyed ? 0 : 255);
        }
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
