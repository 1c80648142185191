#include "imaging/gif_blocks.h"

#include "gif_read_back.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

using namespace tavrel;

namespace {

/// Indices of one frame: runs, repeats and noise, so the string table grows in every way.
std::vector<std::uint8_t> indices(int width, int height, int colours, quint32 seed) {
    QRandomGenerator rng(seed);
    std::vector<std::uint8_t> out(size_t(width) * size_t(height));
    for (size_t i = 0; i < out.size(); ++i) {
        const int kind = int(i / 97 % 3);
        const int v = kind == 0 ? int(i / 13) : kind == 1 ? int(i % 5) : rng.bounded(colours);
        out[i] = static_cast<std::uint8_t>(v % colours);
    }
    return out;
}

} // namespace

// Frames of every colour-table size, of one pixel, one wide row and enough noise to fill the
// 4096-code table many times, read back by giflib index for index.
TEST(GifBlocks, GiflibReadsBackEveryIndex) {
    const struct {
        int width, height, colours;
    } cases[] = {{1, 1, 1},       {1, 1, 256},    {3, 2, 2},    {7, 5, 3},      {16, 16, 4},
                 {9, 9, 5},       {33, 7, 16},    {64, 64, 17}, {40, 40, 64},   {50, 50, 129},
                 {300, 300, 256}, {5000, 1, 200}, {1, 3000, 7}, {257, 129, 256}};
    for (const auto& c : cases) {
        std::vector<Rgb> palette;
        for (int i = 0; i < c.colours; ++i) {
            palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 7)});
        }
        const std::vector<std::uint8_t> first = indices(c.width, c.height, c.colours, 1);
        const std::vector<std::uint8_t> second = indices(c.width, c.height, c.colours, 2);
        QByteArray file = gifHead(c.width, c.height, true);
        file += gifFrame(c.width, c.height, palette, first.data(), 10);
        file += gifFrame(c.width, c.height, palette, second.data(), 7);
        file.append(kGifTrailer);

        const test::GifPtr read = test::slurpGif(file);
        ASSERT_TRUE(read) << c.width << "x" << c.height << " " << c.colours;
        GifFileType* gif = read.get();
        ASSERT_EQ(gif->ImageCount, 2);
        for (int f = 0; f < 2; ++f) {
            const SavedImage& image = gif->SavedImages[f];
            ASSERT_EQ(image.ImageDesc.Width, c.width);
            ASSERT_EQ(image.ImageDesc.Height, c.height);
            ASSERT_NE(image.ImageDesc.ColorMap, nullptr);
            EXPECT_GE(image.ImageDesc.ColorMap->ColorCount, c.colours);
            EXPECT_EQ(image.ImageDesc.ColorMap->Colors[c.colours - 1].Red, c.colours - 1);
            const std::vector<std::uint8_t>& want = f == 0 ? first : second;
            EXPECT_EQ(std::memcmp(image.RasterBits, want.data(), want.size()), 0)
                << c.width << "x" << c.height << " " << c.colours << " frame " << f;
            GraphicsControlBlock gcb{};
            ASSERT_EQ(DGifSavedExtensionToGCB(gif, f, &gcb), GIF_OK);
            EXPECT_EQ(gcb.DelayTime, f == 0 ? 10 : 7);
        }
    }
}

// Pixels with two writings come back as one of them, the others exactly, whatever the code
// size and however often the string table fills.
TEST(GifBlocks, PixelsWithTwoWritingsComeBackAsOneOfThem) {
    const struct {
        int width, height, colours;
    } cases[] = {{1, 1, 3}, {16, 16, 4}, {40, 30, 16}, {300, 300, 255}, {2000, 3, 128}};
    for (const auto& c : cases) {
        const int other = c.colours; // the index after the colours, as a transparent one
        // The code size of the colours alone, which `other` may not fit.
        const int bits = gifTableBits(size_t(c.colours));
        std::vector<Rgb> palette(size_t(c.colours) + 1);
        std::vector<std::uint8_t> pixels = indices(c.width, c.height, c.colours, 3);
        std::vector<std::uint8_t> either(pixels.size());
        QRandomGenerator rng(5);
        for (size_t i = 0; i < either.size(); ++i) {
            // Long stretches of choices, and single ones among fixed pixels.
            either[i] = (i / 50) % 3 == 0 || rng.bounded(4) == 0 ? 1 : 0;
        }
        GifImagePlacement at;
        at.width = c.width;
        at.height = c.height;
        at.transparentIndex = other;
        QByteArray file = gifHead(c.width, c.height, false, palette);
        file += gifImageHead(at, {});
        QByteArray lzw;
        appendGreedyLzwImageData({{pixels.data(), either.data(), other, std::max(2, bits), &lzw}},
                                 pixels.size());
        file += lzw;
        file.append(kGifTrailer);

        const test::GifPtr read = test::slurpGif(file);
        ASSERT_TRUE(read) << c.width << "x" << c.height;
        ASSERT_EQ(read->ImageCount, 1);
        const GifByteType* back = read->SavedImages[0].RasterBits;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (either[i] != 0) {
                ASSERT_TRUE(back[i] == pixels[i] || back[i] == other) << c.width << " at " << i;
            } else {
                ASSERT_EQ(back[i], pixels[i]) << c.width << " at " << i;
            }
        }
    }
}

// Codings run side by side, more of them than run at once and of small and large code sizes
// mixed, come out as each does alone: no coder sees another's string table.
TEST(GifBlocks, GreedyCodingsSideBySideMatchCodingsAlone) {
    const size_t count = 300 * 300;
    const std::vector<std::uint8_t> either = [&] {
        std::vector<std::uint8_t> marks(count);
        for (size_t i = 0; i < count; ++i) {
            marks[i] = (i / 40) % 3 == 0 ? 1 : 0;
        }
        return marks;
    }();
    const struct {
        int colours;
        bool twoWritings;
    } cases[] = {{4, false}, {200, false}, {16, true}, {3, false},
                 {64, true}, {32, false},  {2, true},  {129, false}};
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<QByteArray> together(std::size(cases));
    std::vector<GreedyLzwJob> jobs;
    for (size_t j = 0; j < std::size(cases); ++j) {
        pixels.push_back(indices(300, 300, cases[j].colours, quint32(10 + j)));
    }
    for (size_t j = 0; j < std::size(cases); ++j) {
        const int bits = std::max(2, gifTableBits(size_t(cases[j].colours)));
        jobs.push_back({pixels[j].data(), cases[j].twoWritings ? either.data() : nullptr,
                        cases[j].colours, bits, &together[j]});
    }
    appendGreedyLzwImageData(jobs, count);
    for (size_t j = 0; j < std::size(cases); ++j) {
        QByteArray alone;
        GreedyLzwJob job = jobs[j];
        job.out = &alone;
        appendGreedyLzwImageData({job}, count);
        EXPECT_EQ(together[j], alone) << cases[j].colours << " colours";
    }
}
