/*
 * Checks encodePng and encodeApng by parsing their output with the test support helpers. Every
 * chunk needs a correct CRC and at most 1 MiB of data, Qt must decode the result to the input
 * pixels, and for stills every inflated scan line must start with filter type 4. The tests cover
 * stills from one pixel up to several chunks, a picture large enough to be deflated as a stream,
 * and a three-frame animation's delays, play count and frame contents.
 */
#include "batch_test_support.h"

#include "imaging/png_encoder.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

using test::pixelsOf;
using test::pngChunks;

/// The scan lines of a still PNG's image data, inflated.
QByteArray inflatedImageData(const QByteArray& png) {
    // The zlib stream may span several IDAT chunks, so their payloads are joined before inflating.
    QByteArray z;
    for (const auto& c : pngChunks(png)) {
        if (c.type == "IDAT") {
            z += c.data;
        }
    }
    // Inflates into a fixed 64 MiB buffer. uncompress fails if the data needs more, and any
    // failure returns an empty array, which then fails the caller's size check.
    QByteArray raw(64 << 20, '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                   reinterpret_cast<const Bytef*>(z.constData()),
                   static_cast<uLong>(z.size())) != Z_OK) {
        return {};
    }
    raw.resize(static_cast<qsizetype>(size));
    return raw;
}

TEST(PngEncoder, RoundTripsRgbaAndRgbWithPaethOnEveryRow) {
    struct Case {
        const char* name;
        QImage image;
        PngColor colour;
        int channels;
    };
    // A premultiplied source, so the encoder must write straight (non-premultiplied) colour
    // values.
    QImage premultiplied = test::patternImage(9, 5, true);
    premultiplied.convertTo(QImage::Format_ARGB32_Premultiplied);
    const Case cases[] = {
        {"rgba", test::patternImage(17, 9, true), PngColor::Rgba, 4},
        {"rgb", test::patternImage(17, 9, false), PngColor::Rgb, 3},
        {"one pixel", test::patternImage(1, 1, true), PngColor::Rgba, 4},
        {"premultiplied input", premultiplied, PngColor::Rgba, 4},
        {"large: image data in several chunks", test::patternImage(1200, 700, true), PngColor::Rgba,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = encodePng(c.image, c.colour);
        const auto chunks = pngChunks(png);
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        EXPECT_EQ(chunks.back().type, "IEND");
        for (const auto& chunk : chunks) {
            EXPECT_TRUE(chunk.crcOk) << chunk.type.toStdString();
            EXPECT_LE(chunk.data.size(), 1 << 20);
        }
        // Byte 9 of IHDR data is the colour type, after 4-byte width, 4-byte height and 1-byte
        // depth: 6 for RGBA, 2 for RGB.
        EXPECT_EQ(static_cast<int>(chunks.front().data[9]), c.channels == 4 ? 6 : 2);

        const QImage decoded = QImage::fromData(png, "PNG");
        ASSERT_FALSE(decoded.isNull());
        QImage expected = c.image.convertToFormat(QImage::Format_ARGB32);
        if (c.colour == PngColor::Rgb) {
            expected = expected.convertToFormat(QImage::Format_RGB32);
        }
        EXPECT_EQ(decoded.hasAlphaChannel(), c.channels == 4);
        EXPECT_EQ(pixelsOf(decoded), pixelsOf(expected));

        const QByteArray raw = inflatedImageData(png);
        // One filter byte plus the samples; e.g. 17-pixel RGBA rows are 1 + 68 = 69 bytes, 621 for
        // 9 rows.
        const qsizetype rowBytes = 1 + qsizetype(c.image.width()) * c.channels;
        ASSERT_EQ(raw.size(), rowBytes * c.image.height());
        for (int y = 0; y < c.image.height(); ++y) {
            // Every row carries filter type 4 (Paeth).
            ASSERT_EQ(raw[y * rowBytes], 4) << "row " << y;
        }
    }
    // A null image encodes to no bytes at all.
    EXPECT_TRUE(encodePng(QImage()).isEmpty());
}

// Past 64 MiB of filtered data the picture is deflated as a stream instead of in one piece.
TEST(PngEncoder, PicturesTooLargeToDeflateWholeRoundTrip) {
    // 4100 rows of 1 + 4100 * 4 bytes make 67,244,100 filtered bytes, above the 67,108,864 of 64
    // MiB. The result is checked through Qt rather than inflatedImageData, whose buffer has that
    // same 64 MiB limit.
    const QImage image = test::patternImage(4100, 4100, true);
    const QByteArray png = encodePng(image, PngColor::Rgba);
    for (const auto& chunk : pngChunks(png)) {
        EXPECT_TRUE(chunk.crcOk) << chunk.type.toStdString();
        EXPECT_LE(chunk.data.size(), 1 << 20);
    }
    EXPECT_EQ(pixelsOf(QImage::fromData(png, "PNG")), pixelsOf(image));
}

TEST(PngEncoder, AnimatedPngHoldsEveryFrameWithDelaysAndLoops) {
    std::vector<ApngFrame> frames;
    const QRgb colours[] = {0xffff0000, 0x8000ff00, 0xff0000ff};
    const quint16 nums[] = {1, 25, 500};
    const quint16 dens[] = {10, 100, 1000};
    for (int i = 0; i < 3; ++i) {
        QImage img(6, 4, QImage::Format_ARGB32);
        img.fill(colours[i]);
        img.setPixel(i, 1, 0xff123456);
        frames.push_back({img, nums[i], dens[i]});
    }
    // Frame 2 becomes 3 x 2, yet the animation is expected to keep every frame at 6 x 4.
    frames[2].image = frames[2].image.copy(0, 0, 3, 2); // smaller: top-left, rest transparent
    const QByteArray apng = encodeApng(frames, 3);

    for (const auto& chunk : pngChunks(apng)) {
        EXPECT_TRUE(chunk.crcOk) << chunk.type.toStdString();
    }
    const test::ApngInfo info = test::readApng(apng);
    EXPECT_EQ(info.frameCount, 3u);
    EXPECT_EQ(info.plays, 3u);
    EXPECT_TRUE(info.sequenceOk);
    ASSERT_EQ(info.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(info.frames[i].width, 6u);
        EXPECT_EQ(info.frames[i].height, 4u);
        EXPECT_EQ(info.frames[i].delayNum, nums[i]);
        EXPECT_EQ(info.frames[i].delayDen, dens[i]);
        const QImage frame = test::decodeApngFrame(apng, info.frames[i].imageData);
        ASSERT_EQ(frame.size(), QSize(6, 4));
        EXPECT_EQ(frame.pixel(i, 1), 0xff123456u);
        EXPECT_EQ(frame.pixel(0, 0), colours[i]);
        // (5, 3) lies outside cropped frame 2, so that frame must have it fully transparent.
        EXPECT_EQ(frame.pixel(5, 3), i == 2 ? 0u : colours[i]);
    }
    // The still image that plain decoders show is the first frame.
    EXPECT_EQ(pixelsOf(QImage::fromData(apng, "PNG")), pixelsOf(frames[0].image));

    // A play count of 0 is written as given; in APNG it means loop forever.
    EXPECT_EQ(test::readApng(encodeApng(frames, 0)).plays, 0u);
    EXPECT_TRUE(encodeApng({}, 0).isEmpty());
}

} // namespace
} // namespace tavrel
