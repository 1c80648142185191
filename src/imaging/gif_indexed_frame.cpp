#include "imaging/gif_indexed_frame.h"

#include "imaging/error_diffusion.h"
#include "imaging/palette_refinement.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tavrel {

namespace {

/// The NeuQuant sampling factor used for every frame.
constexpr int kSamplingFactor = 10;

/// Packed R, G, B bytes of a frame laid on a black screen of the given size, and, when asked
/// for, which pixels are see-through (alpha below one half, or outside the frame). Fully
/// transparent pixels are black; the alpha of the others is dropped.
struct ScreenPixels {
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> clear; ///< empty unless transparency is kept
    bool anyClear = false;
};

ScreenPixels screenPixels(const QImage& frame, int width, int height, bool keepTransparency) {
    ScreenPixels out;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.rgb.assign(count * 3, 0);
    if (keepTransparency) {
        out.clear.assign(count, 1);
    }
    const QImage img = frame.format() == QImage::Format_ARGB32
                           ? frame
                           : frame.convertToFormat(QImage::Format_ARGB32);
    const int w = std::min(width, img.width());
    const int h = std::min(height, img.height());
    out.anyClear = keepTransparency && (w < width || h < height);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const quint32*>(img.constScanLine(y));
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        std::uint8_t* px = &out.rgb[row * 3];
        for (int x = 0; x < w; ++x) {
            const quint32 p = in[x];
            if (keepTransparency) {
                if (qAlpha(p) < kGifOpaqueAlpha) {
                    out.anyClear = true;
                    continue;
                }
                out.clear[row + size_t(x)] = 0;
            } else if (qAlpha(p) == 0) {
                continue;
            }
            px[x * 3] = static_cast<std::uint8_t>(qRed(p));
            px[x * 3 + 1] = static_cast<std::uint8_t>(qGreen(p));
            px[x * 3 + 2] = static_cast<std::uint8_t>(qBlue(p));
        }
    }
    return out;
}

inline std::uint32_t pack(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

/// The frame's own colours when it has at most `most` of them, each pixel mapped to its colour;
/// see-through pixels are left at 0. Colours are found in a small open-addressed table; runs of
/// one colour skip even that.
bool indexExactly(const ScreenPixels& px, size_t most, IndexedFrame& out) {
    constexpr size_t kSlots = 1024; // four times the most colours: short probes
    constexpr std::uint32_t kEmpty = 0xffffffffu;
    std::array<std::uint32_t, kSlots> keys;
    keys.fill(kEmpty);
    std::array<std::uint8_t, kSlots> values{};
    const size_t n = px.rgb.size() / 3;
    out.indices.assign(n, 0);
    std::uint32_t last = kEmpty;
    std::uint8_t lastIndex = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!px.clear.empty() && px.clear[i] != 0) {
            continue;
        }
        const std::uint32_t c = pack(&px.rgb[i * 3]);
        if (c != last) {
            size_t slot = (c * 2654435761u) >> 22;
            while (keys[slot] != kEmpty && keys[slot] != c) {
                slot = (slot + 1) & (kSlots - 1);
            }
            if (keys[slot] == kEmpty) {
                if (out.palette.size() == most) {
                    return false;
                }
                keys[slot] = c;
                values[slot] = static_cast<std::uint8_t>(out.palette.size());
                out.palette.push_back({static_cast<std::uint8_t>(c >> 16),
                                       static_cast<std::uint8_t>(c >> 8),
                                       static_cast<std::uint8_t>(c)});
            }
            last = c;
            lastIndex = values[slot];
        }
        out.indices[i] = lastIndex;
    }
    return true;
}

/// Each palette colour moved to the mean of the frame's pixels drawn with it, see-through
/// pixels left out. With the indices fixed, these are the colours closest to the frame; the
/// diffused error was small, so the colours move little.
void moveToMeansOfDrawn(const ScreenPixels& px, IndexedFrame& out) {
    std::vector<std::array<std::uint64_t, 4>> sums(out.palette.size(), {0, 0, 0, 0});
    for (size_t p = 0; p < out.indices.size(); ++p) {
        if (!px.clear.empty() && px.clear[p] != 0) {
            continue;
        }
        std::array<std::uint64_t, 4>& s = sums[out.indices[p]];
        s[0] += px.rgb[p * 3];
        s[1] += px.rgb[p * 3 + 1];
        s[2] += px.rgb[p * 3 + 2];
        s[3] += 1;
    }
    for (size_t i = 0; i < out.palette.size(); ++i) {
        const std::array<std::uint64_t, 4>& s = sums[i];
        if (s[3] > 0) {
            const auto mean = [&s](int k) {
                return static_cast<std::uint8_t>((s[size_t(k)] + s[3] / 2) / s[3]);
            };
            out.palette[i] = {mean(0), mean(1), mean(2)};
        }
    }
}

/// NeuQuant palette, refined, Floyd-Steinberg error diffusion, and the colours set to what
/// they were drawn for.
void indexByQuantising(const ScreenPixels& px, int width, int height, IndexedFrame& out) {
    out.palette = NeuQuant(px.rgb.data(), px.rgb.size(), kSamplingFactor).learnPalette();
    const std::vector<std::uint8_t> guesses = refinePalette(px.rgb, out.palette);
    out.indices = diffuseErrors(px.rgb, width, height, out.palette, guesses);
    moveToMeansOfDrawn(px, out);
}

/// As indexByQuantising, for the frame's opaque pixels only and with 255 colours, so that one
/// index is left for the see-through ones. The see-through pixels take the colour of the palette
/// nearest to nothing in particular: they are drawn with the rest only so that the diffusion
/// runs over whole rows, and their indices are replaced afterwards.
void indexOpaqueByQuantising(ScreenPixels& px, int width, int height, IndexedFrame& out) {
    std::vector<std::uint8_t> opaque;
    opaque.reserve(px.rgb.size());
    for (size_t p = 0; p < px.clear.size(); ++p) {
        if (px.clear[p] == 0) {
            opaque.insert(opaque.end(), &px.rgb[p * 3], &px.rgb[p * 3] + 3);
        }
    }
    out.palette = NeuQuant(opaque.data(), opaque.size(), kSamplingFactor).learnPalette();
    const std::vector<std::uint8_t> opaqueGuesses = refinePalette(opaque, out.palette);
    // The colour fewest pixels are nearest to gives its place to the see-through index.
    std::vector<size_t> uses(out.palette.size(), 0);
    for (const std::uint8_t g : opaqueGuesses) {
        ++uses[g];
    }
    const size_t dropped =
        static_cast<size_t>(std::min_element(uses.begin(), uses.end()) - uses.begin());
    out.palette.erase(out.palette.begin() + static_cast<std::ptrdiff_t>(dropped));
    const auto shifted = [dropped](std::uint8_t g) {
        return static_cast<std::uint8_t>(g > dropped ? g - 1 : (g == dropped ? 0 : g));
    };
    std::vector<std::uint8_t> guesses(px.clear.size(), 0);
    const Rgb fill = out.palette.front();
    for (size_t p = 0, k = 0; p < px.clear.size(); ++p) {
        if (px.clear[p] == 0) {
            guesses[p] = shifted(opaqueGuesses[k++]);
        } else {
            px.rgb[p * 3] = fill.r;
            px.rgb[p * 3 + 1] = fill.g;
            px.rgb[p * 3 + 2] = fill.b;
        }
    }
    out.indices = diffuseErrors(px.rgb, width, height, out.palette, guesses);
    moveToMeansOfDrawn(px, out);
}

} // namespace

IndexedFrame indexGifFrame(const QImage& frame, int width, int height, bool keepTransparency) {
    ScreenPixels px = screenPixels(frame, width, height, keepTransparency);
    const bool clearIndex = px.anyClear;
    IndexedFrame out;
    if (!indexExactly(px, clearIndex ? 255 : 256, out)) {
        out = {};
        if (clearIndex) {
            indexOpaqueByQuantising(px, width, height, out);
        } else {
            indexByQuantising(px, width, height, out);
        }
    }
    if (clearIndex) {
        out.clearIndex = static_cast<int>(out.palette.size());
        out.palette.push_back(Rgb{});
        for (size_t p = 0; p < px.clear.size(); ++p) {
            if (px.clear[p] != 0) {
                out.indices[p] = static_cast<std::uint8_t>(out.clearIndex);
            }
        }
    }
    if (out.palette.empty()) {
        out.palette.push_back(Rgb{}); // a frame with no pixels at all
    }
    return out;
}

} // namespace tavrel
