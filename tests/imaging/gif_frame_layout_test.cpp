#include "imaging/gif_blocks.h"
#include "imaging/gif_encoder.h"
#include "imaging/gif_frame_layout.h"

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

// Colours that fit one table are written once, ahead of the frames; a frame whose colours the
// table lacks brings its own. Either way the frames show what they show written whole.
TEST(GifFrameLayout, GlobalColourTableWhereTheColoursFit) {
    // A sprite of a few colours on transparency: every frame on the global table, and those
    // that leave pixels as they are or clear them with a transparent index.
    const std::vector<QImage> sprite = walkOverBackground(4, true);
    GifOptions options;
    options.transparentBackground = true;
    const Result<QByteArray> gif = encodeGif(sprite, options);
    ASSERT_TRUE(gif);
    test::GifPtr decoded = test::slurpGif(*gif);
    ASSERT_TRUE(decoded);
    ASSERT_NE(decoded->SColorMap, nullptr);
    EXPECT_EQ(decoded->SColorMap->ColorCount, 4); // three colours, and room for the clear index
    int withTransparency = 0;
    for (int i = 0; i < decoded->ImageCount; ++i) {
        EXPECT_EQ(decoded->SavedImages[i].ImageDesc.ColorMap, nullptr) << i;
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(decoded.get(), i, &gcb), GIF_OK);
        withTransparency += gcb.TransparentColor != NO_TRANSPARENT_COLOR ? 1 : 0;
    }
    EXPECT_GE(withTransparency, 3);

    // Two frames of 200 colours each, none shared, then the first again: the first frame's
    // colours make the global table, the second brings its own, the third needs none.
    const auto many = [](int offset) {
        QImage f(20, 10, QImage::Format_ARGB32);
        for (int p = 0; p < 200; ++p) {
            f.setPixel(p % 20, p / 20, qRgb(p, offset, 255 - p));
        }
        return f;
    };
    const std::vector<QImage> frames = {many(0), many(100), many(0)};
    const Result<QByteArray> mixed = encodeGif(frames, GifOptions{});
    ASSERT_TRUE(mixed);
    decoded = test::slurpGif(*mixed);
    ASSERT_TRUE(decoded);
    ASSERT_NE(decoded->SColorMap, nullptr);
    ASSERT_EQ(decoded->ImageCount, 3);
    EXPECT_EQ(decoded->SavedImages[0].ImageDesc.ColorMap, nullptr);
    EXPECT_NE(decoded->SavedImages[1].ImageDesc.ColorMap, nullptr);
    EXPECT_EQ(decoded->SavedImages[2].ImageDesc.ColorMap, nullptr);
    const std::vector<QImage> shown = test::composedFrames(decoded.get());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(shown[i], frames[i]) << i;
    }
}

// A palette holding one colour twice, and colours that only unchanged pixels use: the frame
// may give their indices to the transparent one, and still shows exactly its pixels.
TEST(GifFrameLayout, RepeatedPaletteColoursAndColoursOnlyUnchangedPixelsUse) {
    IndexedFrame first;
    for (int i = 0; i < 256; ++i) {
        first.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2),
                                 static_cast<std::uint8_t>(255 - i)});
    }
    first.palette[11] = first.palette[10];
    for (int i = 0; i < 256; ++i) {
        first.indices.push_back(static_cast<std::uint8_t>(i));
    }
    // The corners swap colours; the rest stays, drawn through the repeated colour's other index.
    IndexedFrame second = first;
    std::swap(second.indices[0], second.indices[255]);
    second.indices[10] = 11;
    second.indices[11] = 10;
    // The opposite corners too, with every other pixel a new colour of the repeated pair.
    IndexedFrame third = second;
    std::swap(third.indices[15], third.indices[240]);

    const std::vector<const IndexedFrame*> frames = {&first, &second, &third};
    QByteArray file = gifHead(16, 16, false);
    GifFrameLayout layout(16, 16);
    for (size_t i = 0; i < frames.size(); ++i) {
        layout.plan(*frames[i], i > 0 ? frames[i - 1] : nullptr,
                    i + 1 < frames.size() ? frames[i + 1] : nullptr);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        file += layout.encode(i, *frames[i], i > 0 ? frames[i - 1] : nullptr, 10);
    }
    file.append(kGifTrailer);
    const std::vector<QImage> shown = decodeShown(file);
    ASSERT_EQ(shown.size(), frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        for (int p = 0; p < 256; ++p) {
            const Rgb c = frames[f]->palette[frames[f]->indices[size_t(p)]];
            ASSERT_EQ(shown[f].pixel(p % 16, p / 16), qRgb(c.r, c.g, c.b))
                << "frame " << f << " at " << p;
        }
    }
    test::GifPtr decoded = test::slurpGif(file);
    ASSERT_TRUE(decoded);
    // The second frame changes only its corners: two colours and the transparent index.
    ASSERT_NE(decoded->SavedImages[1].ImageDesc.ColorMap, nullptr);
    EXPECT_LE(decoded->SavedImages[1].ImageDesc.ColorMap->ColorCount, 4);
}
