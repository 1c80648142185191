/*
 * Tests the batch decoder's recognition of pictures from their bytes alone, the pixels, frames,
 * delays and loop counts it keeps, and how an EXIF orientation is read from JPEG and PNG and
 * applied on decode. Helpers build PNG chunks by hand, splice an eXIf chunk in after the header
 * chunk and draw four solid quadrants. An oracle made from Qt's own mirror and rotation says what
 * each orientation should give. Pixel checks allow for JPEG's lossy colours by comparing only
 * quadrant centres within a tolerance.
 */
#include "batch_test_support.h"

#include "imaging/exif_orientation.h"
#include "imaging/picture_decoder.h"

#include <gtest/gtest.h>

#include <QTransform>

namespace tavrel {
namespace {

using test::makeGif;
using test::patternImage;
using test::pixelsOf;
using test::qtEncoded;
using test::tiffWithOrientation;
using test::withExifSegment;
using Kind = PictureDecodeResult::Kind;

// Most significant byte first, as PNG lengths and CRCs are stored; for example 40000 gives 00 00
// 9C 40.
QByteArray u32be(quint32 v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    return QByteArray(b, 4);
}

// The CRC covers the type and the data but not the length, so a chunk built here reads as valid to
// a PNG reader.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type, 4) + data;
    return u32be(static_cast<quint32>(data.size())) + body +
           u32be(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                            static_cast<uInt>(body.size()))));
}

/// The PNG with an eXIf chunk after IHDR.
QByteArray withExifChunk(const QByteArray& png, const QByteArray& tiff) {
    // 33 is the 8-byte signature plus the 25-byte header chunk (length 4, type 4, 13 data bytes,
    // CRC 4), so the eXIf chunk lands just after IHDR.
    return png.left(33) + pngChunk("eXIf", tiff) + png.mid(33);
}

/// Four solid quadrants (red, green / blue, white) of 24 x 16 pixels each: big enough for
/// their centres to survive JPEG.
QImage quadrants() {
    QImage img(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const bool right = x >= 24;
            const bool bottom = y >= 16;
            img.setPixel(x, y,
                         bottom ? (right ? 0xffffffff : 0xff0000ff)
                                : (right ? 0xff00ff00 : 0xffff0000));
        }
    }
    return img;
}

/// What each EXIF orientation means, built from Qt's own mirror and rotation.
QImage uprightOracle(const QImage& img, int orientation) {
    // Orientations 5 to 7 start from a quarter turn clockwise: 6 is that turn, 5 mirrors it left
    // to right and 7 top to bottom. Orientation 1 and any value outside 2 to 8 leave the picture
    // as it is.
    const QImage cw = img.transformed(QTransform().rotate(90));
    switch (orientation) {
    case 2:
        return img.mirrored(true, false);
    case 3:
        return img.mirrored(true, true);
    case 4:
        return img.mirrored(false, true);
    case 5:
        return cw.mirrored(true, false);
    case 6:
        return cw;
    case 7:
        return cw.mirrored(false, true);
    case 8:
        return img.transformed(QTransform().rotate(270));
    default:
        return img;
    }
}

// Alpha is ignored, and each channel may drift by up to 23, enough for JPEG at the centre of a
// solid quadrant.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

TEST(PictureDecoder, RecognisesPicturesByContentAlone) {
    const QImage alpha = patternImage(5, 4, true);
    const QImage opaque = patternImage(6, 3, false);
    // The header claims 40000 x 40000 pixels of 8-bit RGBA (colour type 6) over a few bytes of
    // pixel data. At 4 bytes a pixel that is 6.4e9 bytes, so it must be refused from the header
    // alone.
    QByteArray hugePng =
        QByteArray("\x89PNG\r\n\x1a\n", 8) +
        pngChunk("IHDR", u32be(40000) + u32be(40000) + QByteArray("\x08\x06\x00\x00\x00", 5)) +
        pngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
        pngChunk("IEND", {});
    struct Case {
        const char* name;
        QByteArray bytes;
        Kind kind;
        size_t frames;
        QSize size;
        bool alpha;
        int plays;
    };
    // The plays expected follow the loop argument given to makeGif: 3 and 0 are kept, and -1 is
    // expected as a single play. Text is not recognised, a PNG signature over garbage is Empty,
    // and only the oversized header is Failed.
    const Case cases[] = {
        {"png with alpha", qtEncoded(alpha, "PNG"), Kind::Decoded, 1, {5, 4}, true, 1},
        {"bmp", qtEncoded(opaque, "BMP"), Kind::Decoded, 1, {6, 3}, false, 1},
        {"jpeg", qtEncoded(quadrants(), "JPEG"), Kind::Decoded, 1, {48, 32}, false, 1},
        {"gif, 2 frames, loop 3",
         makeGif(4, 3, {{Qt::red, 10}, {Qt::blue, 25}}, 3),
         Kind::Decoded,
         2,
         {4, 3},
         false,
         3},
        {"gif looping forever",
         makeGif(4, 3, {{Qt::red, 10}, {Qt::blue, 25}}, 0),
         Kind::Decoded,
         2,
         {4, 3},
         false,
         0},
        {"gif playing once",
         makeGif(4, 3, {{Qt::red, 10}, {Qt::blue, 25}}, -1),
         Kind::Decoded,
         2,
         {4, 3},
         false,
         1},
        {"text", QByteArray("hello, this is no picture\n"), Kind::NotRecognised, 0, {}, false, 1},
        {"png signature, then garbage",
         QByteArray("\x89PNG\r\n\x1a\nxxxxxxxxxxxxxxxxxxxx", 28),
         Kind::Empty,
         0,
         {},
         false,
         1},
        {"png declaring 40000 x 40000", hugePng, Kind::Failed, 0, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureDecodeResult r = decodePicture(c.bytes);
        EXPECT_EQ(r.kind, c.kind) << r.error.toStdString();
        ASSERT_EQ(r.picture.frames.size(), c.frames);
        // A refusal must name its cause, here the size.
        if (c.kind == Kind::Failed) {
            EXPECT_TRUE(r.error.contains(QLatin1String("too large"))) << r.error.toStdString();
        }
        // With no frames there is no size, alpha or play count to check.
        if (c.frames == 0) {
            continue;
        }
        EXPECT_EQ(QSize(r.picture.width(), r.picture.height()), c.size);
        EXPECT_EQ(r.picture.hasAlpha, c.alpha);
        EXPECT_EQ(r.picture.plays, c.plays);
        for (const PictureFrame& f : r.picture.frames) {
            EXPECT_EQ(f.image.size(), c.size);
            // Every frame of a picture shares one 32-bit format, chosen by whether the picture has
            // alpha.
            EXPECT_EQ(f.image.format(), c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        }
    }
}

TEST(PictureDecoder, KeepsPixelsFramesAndDelays) {
    const QImage alpha = patternImage(5, 4, true);
    EXPECT_EQ(pixelsOf(decodePicture(qtEncoded(alpha, "PNG")).picture.frames.at(0).image),
              pixelsOf(alpha));
    const QImage opaque = patternImage(6, 3, false);
    EXPECT_EQ(pixelsOf(decodePicture(qtEncoded(opaque, "BMP")).picture.frames.at(0).image),
              pixelsOf(opaque));

    const PictureDecodeResult gif =
        decodePicture(makeGif(4, 3, {{Qt::red, 10}, {Qt::blue, 25}, {Qt::green, 7}}, 3));
    ASSERT_EQ(gif.picture.frames.size(), 3u);
    // The delays given to makeGif are multiplied by ten into milliseconds: 10 gives 100, 25 gives
    // 250 and 7 gives 70.
    const int delays[] = {100, 250, 70};
    const QRgb colours[] = {0xffff0000, 0xff0000ff, 0xff00ff00};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(gif.picture.frames[i].delayMs, delays[i]) << i;
        // Pixel (3, 2) is the bottom-right corner of a 4 x 3 frame, so it shows whether each frame
        // kept its own colour.
        EXPECT_EQ(gif.picture.frames[i].image.pixel(3, 2), colours[i]) << i;
    }
}

TEST(ExifOrientation, TurnsPixelsAsEachOrientationSays) {
    const QImage img = patternImage(3, 2, true);
    // The pattern is lossless, so every pixel must match the oracle exactly for all eight
    // orientations.
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        const QImage turned = applyExifOrientation(img, o);
        const QImage expected = uprightOracle(img, o);
        EXPECT_EQ(turned.size(), expected.size());
        EXPECT_EQ(pixelsOf(turned), pixelsOf(expected));
    }
}

TEST(ExifOrientation, IsReadFromJpegAndPngAndAppliedOnDecode) {
    const QImage source = quadrants();
    const QByteArray jpeg = qtEncoded(source, "JPEG");
    const QByteArray png = qtEncoded(source, "PNG");
    struct Case {
        const char* name;
        QByteArray bytes;
        int orientation;
    };
    // The last four cases all fall back to orientation 1: no EXIF, the value 9, an IFD offset of
    // 255 in an 8-byte block, and a block cut short. Each of them must still decode.
    const Case cases[] = {
        {"jpeg, little-endian, 6", withExifSegment(jpeg, tiffWithOrientation(6, true)), 6},
        {"jpeg, big-endian, 8", withExifSegment(jpeg, tiffWithOrientation(8, false)), 8},
        {"jpeg, 3", withExifSegment(jpeg, tiffWithOrientation(3, true)), 3},
        {"png eXIf, 5", withExifChunk(png, tiffWithOrientation(5, false)), 5},
        {"jpeg without exif", jpeg, 1},
        {"out-of-range value 9", withExifSegment(jpeg, tiffWithOrientation(9, true)), 1},
        {"IFD offset beyond the block",
         withExifSegment(jpeg, QByteArray("II\x2a\x00\xff\x00\x00\x00", 8)), 1},
        {"cut TIFF block", withExifSegment(jpeg, tiffWithOrientation(6, true).left(14)), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readExifOrientation(c.bytes), c.orientation);
        const PictureDecodeResult r = decodePicture(c.bytes);
        ASSERT_EQ(r.kind, Kind::Decoded);
        const QImage& got = r.picture.frames.at(0).image;
        const QImage expected = uprightOracle(source, c.orientation);
        ASSERT_EQ(got.size(), expected.size());
        // The centre of each quadrant, wherever the orientation put it.
        for (const QPoint p : {QPoint(got.width() / 4, got.height() / 4),
                               QPoint(got.width() * 3 / 4, got.height() / 4),
                               QPoint(got.width() / 4, got.height() * 3 / 4),
                               QPoint(got.width() * 3 / 4, got.height() * 3 / 4)}) {
            EXPECT_TRUE(near(got.pixel(p), expected.pixel(p)))
                << p.x() << "," << p.y() << " " << std::hex << got.pixel(p);
        }
    }
}

} // namespace
} // namespace tavrel
