/*
 * Checks the GIF encoder end to end: frames are built in memory, encoded, read back with giflib
 * through slurpGif, drawn with composedFrames and compared with the sources pixel by pixel or by
 * PSNR. Together the tests cover the delay conversion, exact colours and per-frame tables for
 * pixel art, quality and order for photographic and solid frames, cell export and its errors, the
 * size limit on scaling, and output that must not depend on the thread count of frameWorkPool.
 */
#include "imaging/frame_work_pool.h"
#include "imaging/gif_encoder.h"

#include "gif_read_back.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

using namespace tavrel;

namespace {

// Peak signal-to-noise ratio in decibels over red, green and blue, ignoring alpha; b is read at
// a's coordinates, so it must be at least as large. A mean squared error of 1 gives 10 *
// log10(65025), about 48.1, and identical images return 99 instead of dividing by zero.
double psnr(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += double(d) * d;
            }
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

/// 16 x 16 pixel art: 200 distinct colours, a few transparent pixels.
QImage pixelArt(quint32 seed) {
    QRandomGenerator rng(seed);
    QImage img(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // k wraps at 200, so pixels 200 to 255 repeat the red and green of pixels 0 to 55;
            // blue keeps only its top four bits.
            const int k = (y * 16 + x) % 200;
            img.setPixel(x, y, qRgba(k, 255 - k, int(rng.bounded(256)) & 0xf0, 255));
        }
    }
    img.setPixel(3, 3, qRgba(90, 80, 70, 0));
    return img;
}

/// Smooth gradient with noise: far more than 256 colours.
QImage photo(int size) {
    QRandomGenerator rng(7);
    QImage img(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Each channel draws its own noise in -8..8, clamped so that values near the ends stay
            // within 0..255.
            const auto noise = [&] { return int(rng.bounded(17)) - 8; };
            img.setPixel(x, y,
                         qRgb(std::clamp(x * 255 / size + noise(), 0, 255),
                              std::clamp(y * 255 / size + noise(), 0, 255),
                              std::clamp((x + y) * 127 / size + noise(), 0, 255)));
        }
    }
    return img;
}

} // namespace

TEST(GifFrameDelay, HundredthsRoundedHalfAway) {
    const struct {
        double fps;
        int delay;
    } cases[] = {{1, 100}, {8, 13}, {10, 10}, {13, 8}, {30, 3}, {40, 3}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(gifFrameDelay(c.fps), c.delay) << c.fps;
    }
}

TEST(GifEncoder, PixelArtFramesComeBackExactWithDelaysLoopAndColourTables) {
    std::vector<QImage> frames;
    for (quint32 i = 0; i < 6; ++i) {
        frames.push_back(pixelArt(i));
    }
    const Result<QByteArray> gif = encodeGif(frames, gifFrameDelay(8));
    ASSERT_TRUE(gif) << gif.error().toStdString();
    EXPECT_TRUE(gif->startsWith("GIF89a"));

    test::GifPtr decoded = test::slurpGif(*gif);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->SWidth, 16);
    EXPECT_EQ(decoded->SHeight, 16);
    // Too many colours for one table: the first frame's is the global one.
    ASSERT_NE(decoded->SColorMap, nullptr);
    ASSERT_EQ(decoded->ImageCount, 6);

    // NETSCAPE2.0 with loop count 0, ahead of the first frame.
    const SavedImage& first = decoded->SavedImages[0];
    bool looped = false;
    // giflib keeps the identifier and the data of an application extension as two consecutive
    // blocks, so the loop stops one short to leave room for the data block.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = first.ExtensionBlocks[i];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
            const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
            ASSERT_EQ(data.ByteCount, 3);
            // The data sub-block starts with 1, followed by the loop count in little-endian order,
            // where 0 means repeat forever.
            EXPECT_EQ(data.Bytes[0], 1);
            EXPECT_EQ(data.Bytes[1] | (data.Bytes[2] << 8), 0);
            looped = true;
        }
    }
    EXPECT_TRUE(looped);

    const std::vector<QImage> shown = test::composedFrames(decoded.get());
    for (int i = 0; i < 6; ++i) {
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(decoded.get(), i, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, 13);
        // Only the first frame uses the global table; every later frame must carry a local one.
        EXPECT_EQ(decoded->SavedImages[i].ImageDesc.ColorMap != nullptr, i > 0) << "frame " << i;
        const QImage& back = shown[size_t(i)];
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb want = frames[size_t(i)].pixel(x, y);
                // Transparent source pixels are expected as opaque black, and every other pixel
                // must come back with its exact colour, made opaque.
                const QRgb expected = qAlpha(want) == 0 ? qRgb(0, 0, 0) : (want | 0xff000000u);
                ASSERT_EQ(back.pixel(x, y), expected) << "frame " << i << " at " << x << "," << y;
            }
        }
    }
}

TEST(GifEncoder, PhotographicFrameIsCloseAndFramesKeepTheirOrder) {
    std::vector<QImage> frames;
    frames.push_back(photo(64));
    for (int i = 0; i < 5; ++i) {
        QImage solid(64, 64, QImage::Format_ARGB32);
        solid.fill(qRgb(40 * i, 10, 200 - 30 * i));
        frames.push_back(solid);
    }
    frames.push_back(QImage(32, 32, QImage::Format_ARGB32));
    frames.back().fill(qRgb(255, 255, 255));
    const Result<QByteArray> gif = encodeGif(frames, 10);
    ASSERT_TRUE(gif);
    test::GifPtr decoded = test::slurpGif(*gif);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->ImageCount, 7);
    const std::vector<QImage> shown = test::composedFrames(decoded.get());

    // The noisy gradient has more colours than one table can hold, so it only has to come back
    // close, not exact.
    const double quality = psnr(shown[0], frames[0]);
    EXPECT_GT(quality, 32.0);

    for (int i = 1; i <= 5; ++i) {
        // Each solid frame has a single colour, so any shown pixel can be compared with the
        // source's pixel (0, 0).
        EXPECT_EQ(shown[size_t(i)].pixel(10, 10), frames[size_t(i)].pixel(0, 0));
    }
    // A smaller frame covers the screen from the top-left; the rest is black.
    const QImage& last = shown[6];
    EXPECT_EQ(last.size(), QSize(64, 64));
    EXPECT_EQ(last.pixel(31, 31), qRgb(255, 255, 255));
    EXPECT_EQ(last.pixel(32, 32), qRgb(0, 0, 0));
}

TEST(GifEncoder, CellsAndFailures) {
    EXPECT_EQ(encodeGif({}, 10).error(), QStringLiteral("No valid frames to encode"));
    QImage sheet(8, 4, QImage::Format_ARGB32);
    sheet.fill(qRgb(9, 9, 9));
    // extractFrameImage truncates a width of 0.5 to zero, so the only cell yields no frame.
    const std::vector<FrameRect> none = {{0, 0, 0, 0, 0, 0.5, 4}};
    EXPECT_EQ(encodeGifOfCells(sheet, none, 10).error(), QStringLiteral("No frames to export"));
    const std::vector<FrameRect> cells = {{0, 0, 0, 0, 0, 4, 4}, {1, 0, 1, 4, 0, 8, 4}};
    const Result<QByteArray> gif = encodeGifOfCells(sheet, cells, 30);
    ASSERT_TRUE(gif);
    test::GifPtr decoded = test::slurpGif(*gif);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->ImageCount, 2);
    // The screen width follows the first cell, 4, even though the second cell is 8 wide.
    EXPECT_EQ(decoded->SWidth, 4);
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(decoded.get(), 1, &gcb);
    // A value of 30 yields a delay of 3 hundredths, the same value gifFrameDelay(30) gives.
    EXPECT_EQ(gcb.DelayTime, 3);

    // An enlargement beyond what the program reads is refused before any frame is made.
    QImage wide(2500, 2500, QImage::Format_ARGB32);
    wide.fill(0u);
    GifOptions eightTimes;
    // 2500 pixels scaled by 8 is 20000 on each side, the size named in the expected error.
    eightTimes.scale = 8;
    const Result<QByteArray> huge = encodeGif({wide}, eightTimes);
    ASSERT_FALSE(huge);
    EXPECT_TRUE(huge.error().startsWith(QStringLiteral("Cannot encode a GIF of 20000 x 20000")))
        << huge.error().toStdString();
}

// Frames are quantised on as many threads as the pool has; the file must not depend on it.
TEST(GifEncoder, SameBytesWhateverTheThreadCount) {
    // Enough pixels in all that the frames are not left to the calling thread alone.
    std::vector<QImage> frames;
    for (int i = 0; i < 8; ++i) {
        // Even frames are photographs 96 to 102 pixels square and odd frames are pixel art, so
        // sizes and colour counts differ from frame to frame.
        frames.push_back(i % 2 == 0 ? photo(96 + i) : pixelArt(quint32(i)));
    }
    QThreadPool* pool = &frameWorkPool();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    const Result<QByteArray> alone = encodeGif(frames, 10);
    pool->setMaxThreadCount(std::max(4, threads));
    const Result<QByteArray> together = encodeGif(frames, 10);
    const Result<QByteArray> again = encodeGif(frames, 10);
    // The limit is restored before the assertions, because a failing ASSERT returns at once and
    // would leave the shared pool changed for later tests.
    pool->setMaxThreadCount(threads);
    ASSERT_TRUE(alone && together && again);
    EXPECT_EQ(*alone, *together);
    // A second run at the same thread count must match as well, so the bytes do not depend on
    // scheduling.
    EXPECT_EQ(*together, *again);
}
