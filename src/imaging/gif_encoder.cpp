#include "imaging/gif_encoder.h"

#include "core/rounding.h"
#include "imaging/frame_extractor.h"
#include "imaging/neuquant.h"

#include <QtConcurrent/QtConcurrentMap>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

namespace tavrel {

namespace {

/// One frame reduced to a colour table and one index per pixel of the logical screen.
struct IndexedFrame {
    std::vector<Rgb> palette;
    std::vector<GifPixelType> indices;
};

/// Packed R, G, B bytes of a frame laid on a black screen of the given size. Fully transparent
/// pixels are black; the alpha of the others is dropped.
std::vector<std::uint8_t> screenPixels(const QImage& frame, int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    const QImage img = frame.format() == QImage::Format_ARGB32
                           ? frame
                           : frame.convertToFormat(QImage::Format_ARGB32);
    const int w = std::min(width, img.width());
    const int h = std::min(height, img.height());
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const quint32*>(img.constScanLine(y));
        std::uint8_t* out = &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
        for (int x = 0; x < w; ++x) {
            const quint32 p = in[x];
            if (qAlpha(p) == 0) {
                continue;
            }
            out[x * 3] = static_cast<std::uint8_t>(qRed(p));
            out[x * 3 + 1] = static_cast<std::uint8_t>(qGreen(p));
            out[x * 3 + 2] = static_cast<std::uint8_t>(qBlue(p));
        }
    }
    return rgb;
}

inline std::uint32_t pack(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

/// The frame's own colours when it has at most 256 of them, each pixel mapped to its colour.
bool indexExactly(const std::vector<std::uint8_t>& rgb, IndexedFrame& out) {
    std::unordered_map<std::uint32_t, GifPixelType> seen;
    seen.reserve(512);
    out.indices.resize(rgb.size() / 3);
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        const std::uint32_t c = pack(&rgb[i * 3]);
        auto it = seen.find(c);
        if (it == seen.end()) {
            if (seen.size() == 256) {
                return false;
            }
            it = seen.emplace(c, static_cast<GifPixelType>(seen.size())).first;
            out.palette.push_back({static_cast<std::uint8_t>(c >> 16),
                                   static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c)});
        }
        out.indices[i] = it->second;
    }
    return true;
}

/// Nearest palette colour by squared distance, searched outward from the pixel's value on the
/// channel along which the palette spreads most, with a small cache of recent answers.
class PaletteLookup {
public:
    explicit PaletteLookup(const std::vector<Rgb>& palette) {
        // Sort along the channel with the widest range: the scan stops sooner there.
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (const Rgb& c : palette) {
            const int v[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
        int axis = 1;
        for (int k = 0; k < 3; ++k) {
            if (hi[k] - lo[k] > hi[axis] - lo[axis]) {
                axis = k;
            }
        }
        m_axis = axis;
        m_entries.reserve(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            const Rgb& c = palette[i];
            const int v[3] = {c.r, c.g, c.b};
            m_entries.push_back({v[axis], c.r, c.g, c.b, static_cast<int>(i)});
        }
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& x, const Entry& y) { return x.key < y.key; });
        m_slotOf.assign(palette.size(), 0);
        for (size_t s = 0; s < m_entries.size(); ++s) {
            m_slotOf[size_t(m_entries[s].index)] = static_cast<int>(s);
        }
        size_t s = 0;
        for (int v = 0; v < 256; ++v) {
            while (s < m_entries.size() && m_entries[s].key < v) {
                ++s;
            }
            m_firstAtLeast[size_t(v)] = static_cast<int>(s);
        }
        m_keys.assign(size_t(1) << kCacheBits, 0u);
        m_values.assign(size_t(1) << kCacheBits, 0);
    }

    /// hint: a palette index that is likely close (a neighbour's choice); it only speeds the
    /// search up.
    int nearest(int r, int g, int b, int hint = 0) {
        const std::uint32_t key =
            (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
        const size_t slot = (key * 2654435761u) >> (32 - kCacheBits);
        if (m_keys[slot] == (key | kValid)) {
            return m_values[slot];
        }
        const int found = search(r, g, b, hint);
        m_keys[slot] = key | kValid;
        m_values[slot] = static_cast<std::uint8_t>(found);
        return found;
    }

private:
    static constexpr int kCacheBits = 14;
    static constexpr std::uint32_t kValid = 1u << 24;

    struct Entry {
        int key;
        int r, g, b;
        int index;
    };

    int search(int r, int g, int b, int hint) const {
        const int rgb[3] = {r, g, b};
        const int v = rgb[m_axis];
        const int n = static_cast<int>(m_entries.size());
        // Starting from the hint's distance lets the scan stop early.
        const Entry& h = m_entries[size_t(m_slotOf[size_t(std::clamp(hint, 0, n - 1))])];
        int best = h.index;
        int bestDistance =
            (h.r - r) * (h.r - r) + (h.g - g) * (h.g - g) + (h.b - b) * (h.b - b) + 1;
        const Entry* e = m_entries.data();
        int up = m_firstAtLeast[size_t(v)];
        int down = up - 1;
        bool upOpen = up < n;
        bool downOpen = down >= 0;
        while (upOpen || downOpen) {
            if (upOpen) {
                const Entry& c = e[up];
                const int da = c.key - v;
                if (da * da >= bestDistance) {
                    upOpen = false;
                } else {
                    const int d =
                        (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = c.index;
                    }
                    upOpen = ++up < n;
                }
            }
            if (downOpen) {
                const Entry& c = e[down];
                const int da = v - c.key;
                if (da * da >= bestDistance) {
                    downOpen = false;
                } else {
                    const int d =
                        (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = c.index;
                    }
                    downOpen = --down >= 0;
                }
            }
        }
        return best;
    }

    int m_axis = 1;
    std::vector<Entry> m_entries;
    std::vector<int> m_slotOf;
    std::array<int, 256> m_firstAtLeast{};
    // Colour with kValid set (0 marks an empty slot) and the palette index found for it.
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint8_t> m_values;
};

/// Moves every palette colour to the mean of the pixels nearest to it (Lloyd iterations).
/// NeuQuant at sampling factor 10 sees only a tenth of a small frame; these passes over every
/// other pixel (half the cost, the same quality on photographs) settle the colours where the
/// frame's pixels are. A colour that no pixel chose is
/// moved to the pixel farthest from its colour in the cluster with the largest error.
void refinePalette(const std::vector<std::uint8_t>& rgb, std::vector<Rgb>& palette) {
    struct Cluster {
        std::uint64_t sum[3] = {0, 0, 0};
        std::uint64_t count = 0;
        std::uint64_t error = 0;
        int farthest = -1;
        Rgb farthestColour;
    };
    std::vector<std::uint8_t> previous(rgb.size() / 3, 0);
    for (int pass = 0; pass < kGifRefinementPasses; ++pass) {
        PaletteLookup lookup(palette);
        std::vector<Cluster> clusters(palette.size());
        for (size_t p = 0; p + 2 < rgb.size(); p += 2 * 3) {
            const int r = rgb[p], g = rgb[p + 1], b = rgb[p + 2];
            const size_t i = size_t(lookup.nearest(r, g, b, previous[p / 3]));
            previous[p / 3] = static_cast<std::uint8_t>(i);
            Cluster& c = clusters[i];
            c.sum[0] += std::uint64_t(r);
            c.sum[1] += std::uint64_t(g);
            c.sum[2] += std::uint64_t(b);
            c.count += 1;
            const int dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
            const int d = dr * dr + dg * dg + db * db;
            c.error += std::uint64_t(d);
            if (d > c.farthest) {
                c.farthest = d;
                c.farthestColour = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b)};
            }
        }
        std::vector<size_t> worst(palette.size());
        std::iota(worst.begin(), worst.end(), size_t(0));
        std::sort(worst.begin(), worst.end(),
                  [&](size_t a, size_t b) { return clusters[a].error > clusters[b].error; });
        size_t nextWorst = 0;
        bool moved = false;
        for (size_t i = 0; i < palette.size(); ++i) {
            const Cluster& c = clusters[i];
            Rgb next = palette[i];
            if (c.count > 0) {
                const auto mean = [&c](int k) {
                    return static_cast<std::uint8_t>((c.sum[k] + c.count / 2) / c.count);
                };
                next = {mean(0), mean(1), mean(2)};
            } else if (nextWorst < worst.size() && clusters[worst[nextWorst]].farthest > 0) {
                next = clusters[worst[nextWorst++]].farthestColour;
            }
            moved = moved || !(next == palette[i]);
            palette[i] = next;
        }
        if (!moved) {
            break;
        }
    }
}

/// NeuQuant palette, refined, and Floyd-Steinberg error diffusion, left to right on every row.
void indexByQuantising(const std::vector<std::uint8_t>& rgb, int width, int height,
                       IndexedFrame& out) {
    out.palette = NeuQuant(rgb.data(), rgb.size(), kGifSamplingFactor).learnPalette();
    refinePalette(rgb, out.palette);
    out.indices.assign(rgb.size() / 3, 0);
    PaletteLookup lookup(out.palette);
    // Errors of this row and the next, one slot of margin on each side.
    const size_t rowLength = (static_cast<size_t>(width) + 2) * 3;
    std::vector<float> current(rowLength, 0.f);
    std::vector<float> next(rowLength, 0.f);
    int hint = 0;
    for (int y = 0; y < height; ++y) {
        std::fill(next.begin(), next.end(), 0.f);
        for (int x = 0; x < width; ++x) {
            const size_t p = (static_cast<size_t>(y) * static_cast<size_t>(width) + size_t(x)) * 3;
            const size_t e = (static_cast<size_t>(x) + 1) * 3;
            int wanted[3];
            for (int c = 0; c < 3; ++c) {
                const float v = float(rgb[p + size_t(c)]) + current[e + size_t(c)];
                wanted[c] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
            }
            const int index = lookup.nearest(wanted[0], wanted[1], wanted[2], hint);
            hint = index;
            out.indices[p / 3] = static_cast<GifPixelType>(index);
            const Rgb& got = out.palette[size_t(index)];
            const int chosen[3] = {got.r, got.g, got.b};
            for (int c = 0; c < 3; ++c) {
                const float err = float(wanted[c] - chosen[c]);
                if (err == 0.f) {
                    continue;
                }
                const size_t k = size_t(c);
                current[e + 3 + k] += err * (7.f / 16.f);
                next[e - 3 + k] += err * (3.f / 16.f);
                next[e + k] += err * (5.f / 16.f);
                next[e + 3 + k] += err * (1.f / 16.f);
            }
        }
        std::swap(current, next);
    }
}

IndexedFrame indexFrame(const QImage& frame, int width, int height) {
    const std::vector<std::uint8_t> rgb = screenPixels(frame, width, height);
    IndexedFrame out;
    if (!indexExactly(rgb, out)) {
        out = {};
        indexByQuantising(rgb, width, height, out);
    }
    return out;
}

int appendToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString gifError(const char* what, int code) {
    const char* text = GifErrorString(code);
    return QStringLiteral("Could not encode GIF (%1): %2")
        .arg(QLatin1String(what), text ? QString::fromLatin1(text) : QString::number(code));
}

/// Smallest power of two, at least 2, that holds the colours.
int colourTableSize(size_t colours) {
    int size = 2;
    while (size_t(size) < colours) {
        size *= 2;
    }
    return size;
}

} // namespace

int gifFrameDelay(double fps) {
    if (!(fps > 0)) {
        return 0;
    }
    return static_cast<int>(std::clamp<std::int64_t>(roundHalfAway(100.0 / fps), 0, 65535));
}

Result<QByteArray> encodeGif(const std::vector<QImage>& frames, int delayCentiseconds) {
    if (frames.empty()) {
        return Result<QByteArray>::failure(QStringLiteral("No valid frames to encode"));
    }
    const int width = frames.front().width();
    const int height = frames.front().height();
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        return Result<QByteArray>::failure(
            QStringLiteral("Cannot encode a GIF of %1 x %2 pixels").arg(width).arg(height));
    }

    std::vector<IndexedFrame> indexed(frames.size());
    std::vector<size_t> positions(frames.size());
    std::iota(positions.begin(), positions.end(), size_t(0));
    QtConcurrent::blockingMap(positions,
                              [&](size_t i) { indexed[i] = indexFrame(frames[i], width, height); });

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBuffer, &error);
    if (!gif) {
        return Result<QByteArray>::failure(gifError("open", error));
    }
    EGifSetGifVersion(gif, true);
    auto fail = [&](const char* what) {
        const int code = gif->Error;
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        return Result<QByteArray>::failure(gifError(what, code));
    };
    if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_ERROR) {
        return fail("screen");
    }
    // NETSCAPE2.0 application extension: sub-block 1, loop count 0 = forever.
    static const GifByteType kLoop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, kLoop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        return fail("loop");
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delayCentiseconds, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const size_t controlLength = EGifGCBToExtension(&control, controlBytes);

    for (IndexedFrame& frame : indexed) {
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(controlLength),
                             controlBytes) == GIF_ERROR) {
            return fail("frame delay");
        }
        const int tableSize = colourTableSize(frame.palette.size());
        std::vector<GifColorType> colours(size_t(tableSize), GifColorType{0, 0, 0});
        for (size_t i = 0; i < frame.palette.size(); ++i) {
            colours[i] = {frame.palette[i].r, frame.palette[i].g, frame.palette[i].b};
        }
        ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
        if (!map) {
            int ignored = 0;
            EGifCloseFile(gif, &ignored);
            return Result<QByteArray>::failure(
                QStringLiteral("Could not encode GIF: out of memory"));
        }
        const int put = EGifPutImageDesc(gif, 0, 0, width, height, false, map);
        GifFreeMapObject(map);
        if (put == GIF_ERROR) {
            return fail("image");
        }
        for (int y = 0; y < height; ++y) {
            if (EGifPutLine(gif, &frame.indices[size_t(y) * size_t(width)], width) == GIF_ERROR) {
                return fail("pixels");
            }
        }
        frame = {};
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        return Result<QByteArray>::failure(gifError("close", error));
    }
    if (out.isEmpty()) {
        return Result<QByteArray>::failure(QStringLiteral("No valid frames to encode"));
    }
    return out;
}

Result<QByteArray> encodeGifOfCells(const QImage& sheet, const std::vector<FrameRect>& cells,
                                    double fps) {
    std::vector<QImage> pictures;
    pictures.reserve(cells.size());
    for (const FrameRect& cell : cells) {
        QImage picture = extractFrameImage(sheet, cell);
        if (!picture.isNull()) {
            pictures.push_back(std::move(picture));
        }
    }
    if (pictures.empty()) {
        return Result<QByteArray>::failure(QStringLiteral("No frames to export"));
    }
    return encodeGif(pictures, gifFrameDelay(fps));
}

} // namespace tavrel
