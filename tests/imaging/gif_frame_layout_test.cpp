#include "imaging/gif_encoder.h"

#include "gif_read_back.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>

using namespace tavrel;

namespace {

/// A sprite walking over a still background: most of each frame stays as it was.
std::vector<QImage> walkOverBackground(int count, bool transparentGround) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage f(48, 32, QImage::Format_ARGB32);
        f.fill(transparentGround ? qRgba(0, 0, 0, 0) : qRgb(30, 90, 40));
        QPainter p(&f);
        p.fillRect(4 + i * 3, 8, 10, 14, QColor(200, 60, 20));
        p.fillRect(6 + i * 3, 10, 3, 3, QColor(250, 250, 250));
        if (i % 3 == 1) {
            p.fillRect(40, 2, 4, 4, QColor(250, 220, 0)); // a blinking light
        }
        frames.push_back(f);
    }
    frames.push_back(frames.back()); // a repeated frame changes nothing
    return frames;
}

/// Noise over the whole frame: every pixel changes and is quantised.
QImage noise(quint32 seed, int alphaEvery) {
    QRandomGenerator rng(seed);
    QImage f(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < f.height(); ++y) {
        for (int x = 0; x < f.width(); ++x) {
            const int a = alphaEvery > 0 && (x + y) % alphaEvery == 0 ? 20 : 255;
            f.setPixel(
                x, y,
                qRgba(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), a));
        }
    }
    return f;
}

std::vector<QImage> decodeShown(const QByteArray& gif) {
    test::GifPtr decoded = test::slurpGif(gif);
    return decoded ? test::composedFrames(decoded.get()) : std::vector<QImage>{};
}

} // namespace

// Frames that keep only what changed must show, frame by frame, what full frames show.
TEST(GifFrameLayout, ChangedAreasShowTheSameFramesAsWholeFrames) {
    std::vector<QImage> mixed = walkOverBackground(4, false);
    mixed.push_back(noise(1, 0));
    mixed.push_back(noise(2, 0));
    mixed.push_back(walkOverBackground(1, false).front());
    QImage small(20, 10, QImage::Format_ARGB32); // reaches only part of the screen
    small.fill(qRgb(1, 2, 3));
    mixed.push_back(small);

    std::vector<QImage> see = walkOverBackground(5, true);
    see.push_back(noise(3, 5));
    see.push_back(noise(4, 3));
    see.push_back(walkOverBackground(2, true).back());

    const struct {
        const char* name;
        const std::vector<QImage>& frames;
        bool transparent;
    } cases[] = {{"mixed", mixed, false},
                 {"mixed, transparent background", mixed, true},
                 {"sprite on transparency", see, true},
                 {"sprite on transparency drawn opaque", see, false}};
    for (const auto& c : cases) {
        GifOptions whole;
        whole.transparentBackground = c.transparent;
        whole.changedAreasOnly = false;
        GifOptions changed = whole;
        changed.changedAreasOnly = true;
        const Result<QByteArray> full = encodeGif(c.frames, whole);
        const Result<QByteArray> small2 = encodeGif(c.frames, changed);
        ASSERT_TRUE(full && small2) << c.name;
        const std::vector<QImage> want = decodeShown(*full);
        const std::vector<QImage> got = decodeShown(*small2);
        ASSERT_EQ(got.size(), c.frames.size()) << c.name;
        ASSERT_EQ(want.size(), got.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], want[i]) << c.name << ", frame " << i;
        }
        EXPECT_LT(small2->size(), full->size()) << c.name;
    }
}

TEST(GifFrameLayout, WholeFramesAreTheFormerLayout) {
    // Without transparency, full frames are kept under the next and carry no transparent index.
    GifOptions whole;
    whole.changedAreasOnly = false;
    const Result<QByteArray> gif = encodeGif(walkOverBackground(3, false), whole);
    ASSERT_TRUE(gif);
    test::GifPtr decoded = test::slurpGif(*gif);
    ASSERT_TRUE(decoded);
    for (int i = 0; i < decoded->ImageCount; ++i) {
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(decoded.get(), i, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
        EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
        EXPECT_EQ(decoded->SavedImages[i].ImageDesc.Width, 48);
        EXPECT_EQ(decoded->SavedImages[i].ImageDesc.Height, 32);
    }
}

// See-through exactly where alpha is below one half, in exact and in quantised frames.
TEST(GifTransparentBackground, ClearWhereAlphaIsBelowHalf) {
    QImage few(4, 1, QImage::Format_ARGB32);
    const int alphas[] = {0, 127, 128, 255};
    for (int x = 0; x < 4; ++x) {
        few.setPixel(x, 0, qRgba(10 * x, 100, 200, alphas[x]));
    }
    const QImage many = noise(9, 4);
    for (const QImage& frame : {few, many}) {
        GifOptions options;
        options.transparentBackground = true;
        const Result<QByteArray> gif = encodeGif({frame, frame}, options);
        ASSERT_TRUE(gif);
        const std::vector<QImage> shown = decodeShown(*gif);
        ASSERT_EQ(shown.size(), 2u);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const bool clear = qAlpha(frame.pixel(x, y)) < 128;
                for (const QImage& s : shown) {
                    EXPECT_EQ(qAlpha(s.pixel(x, y)) == 0, clear) << x << "," << y;
                }
            }
        }
        if (frame.width() == 4) { // few colours stay exact
            EXPECT_EQ(shown[0].pixel(2, 0), qRgb(20, 100, 200));
            EXPECT_EQ(shown[0].pixel(3, 0), qRgb(30, 100, 200));
        }
    }
    // Off, the former black box stays.
    const Result<QByteArray> opaque = encodeGif({few}, 10);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(decodeShown(*opaque)[0].pixel(0, 0), qRgb(0, 0, 0));
}

TEST(GifScale, NearestRepeatsPixelsSmoothBlendsThem) {
    QImage two(2, 1, QImage::Format_ARGB32);
    two.setPixel(0, 0, qRgb(0, 0, 0));
    two.setPixel(1, 0, qRgb(255, 255, 255));
    GifOptions nearest;
    nearest.scale = 3;
    const Result<QByteArray> blocky = encodeGif({two}, nearest);
    ASSERT_TRUE(blocky);
    const QImage b = decodeShown(*blocky).at(0);
    ASSERT_EQ(b.size(), QSize(6, 3));
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(b.pixel(x, 1), x < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x;
    }
    GifOptions smooth = nearest;
    smooth.smoothScaling = true;
    const Result<QByteArray> soft = encodeGif({two}, smooth);
    ASSERT_TRUE(soft);
    const QImage s = decodeShown(*soft).at(0);
    ASSERT_EQ(s.size(), QSize(6, 3));
    const int middle = qRed(s.pixel(2, 1));
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 255);

    const struct {
        QSize in;
        double scale;
        QSize out;
    } sizes[] = {{{16, 8}, 1, {16, 8}}, {{16, 8}, 8, {128, 64}}, {{3, 5}, 1.5, {4, 7}}};
    for (const auto& c : sizes) {
        EXPECT_EQ(scaledGifSize(c.in, c.scale), c.out) << c.scale;
    }
}

TEST(GifDelays, EachFrameCarriesItsOwnDelay) {
    GifOptions options;
    options.delays = {30, 5, 10};
    options.delay = 7;                                               // frames beyond the list
    const std::vector<QImage> frames = walkOverBackground(3, false); // four frames
    const Result<QByteArray> gif = encodeGif(frames, options);
    ASSERT_TRUE(gif);
    test::GifPtr decoded = test::slurpGif(*gif);
    ASSERT_TRUE(decoded);
    const int want[] = {30, 5, 10, 7};
    ASSERT_EQ(decoded->ImageCount, 4);
    for (int i = 0; i < 4; ++i) {
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(decoded.get(), i, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, want[i]) << i;
    }
}
