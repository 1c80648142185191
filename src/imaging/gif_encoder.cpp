#include "imaging/gif_encoder.h"

#include "base/rounding.h"
#include "imaging/error_diffusion.h"
#include "imaging/frame_extractor.h"
#include "imaging/gif_blocks.h"
#include "imaging/neuquant.h"
#include "imaging/palette_refinement.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <iterator>
#include <numeric>

namespace tavrel {

namespace {

/// One frame reduced to a colour table and one index per pixel of the logical screen.
struct IndexedFrame {
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> indices;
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
/// Colours are found in a small open-addressed table; runs of one colour skip even that.
bool indexExactly(const std::vector<std::uint8_t>& rgb, IndexedFrame& out) {
    constexpr size_t kSlots = 1024; // four times the most colours: short probes
    constexpr std::uint32_t kEmpty = 0xffffffffu;
    std::array<std::uint32_t, kSlots> keys;
    keys.fill(kEmpty);
    std::array<std::uint8_t, kSlots> values{};
    const size_t n = rgb.size() / 3;
    out.indices.resize(n);
    std::uint32_t last = kEmpty;
    std::uint8_t lastIndex = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::uint32_t c = pack(&rgb[i * 3]);
        if (c != last) {
            size_t slot = (c * 2654435761u) >> 22;
            while (keys[slot] != kEmpty && keys[slot] != c) {
                slot = (slot + 1) & (kSlots - 1);
            }
            if (keys[slot] == kEmpty) {
                if (out.palette.size() == 256) {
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

/// Each palette colour moved to the mean of the frame's pixels drawn with it. With the
/// indices fixed, these are the colours closest to the frame; the diffused error was small, so
/// the colours move little.
void moveToMeansOfDrawn(const std::vector<std::uint8_t>& rgb, IndexedFrame& out) {
    std::vector<std::array<std::uint64_t, 4>> sums(out.palette.size(), {0, 0, 0, 0});
    for (size_t p = 0; p < out.indices.size(); ++p) {
        std::array<std::uint64_t, 4>& s = sums[out.indices[p]];
        s[0] += rgb[p * 3];
        s[1] += rgb[p * 3 + 1];
        s[2] += rgb[p * 3 + 2];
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
void indexByQuantising(const std::vector<std::uint8_t>& rgb, int width, int height,
                       IndexedFrame& out) {
    out.palette = NeuQuant(rgb.data(), rgb.size(), kGifSamplingFactor).learnPalette();
    const std::vector<std::uint8_t> guesses = refinePalette(rgb, out.palette);
    out.indices = diffuseErrors(rgb, width, height, out.palette, guesses);
    moveToMeansOfDrawn(rgb, out);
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

} // namespace

int gifFrameDelay(double fps) {
    if (!(fps > 0)) {
        return 0;
    }
    return static_cast<int>(std::clamp<std::int64_t>(roundHalfAway(100.0 / fps), 0, 65535));
}

namespace {

/// The GIF of count frames, frameAt(i) giving frame i (a null picture when it could not be
/// made) on the given logical screen. frameAt is called from several threads at once.
Result<QByteArray> encodeFrames(size_t count, QSize screen,
                                const std::function<QImage(size_t)>& frameAt, int delayCentiseconds,
                                GifPlayback playback, ExportProgress* progress) {
    const int width = screen.width();
    const int height = screen.height();
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        return Result<QByteArray>::failure(
            QStringLiteral("Cannot encode a GIF of %1 x %2 pixels").arg(width).arg(height));
    }

    // Each frame is made, quantised and compressed on its own; the file joins them in order, so
    // the bytes do not depend on how many threads ran.
    std::vector<QByteArray> encoded(count);
    std::vector<size_t> positions(count);
    std::iota(positions.begin(), positions.end(), size_t(0));
    std::atomic<bool> unmade{false};
    QtConcurrent::blockingMap(positions, [&](size_t i) {
        if (exportCancelled(progress) || unmade) {
            return;
        }
        const QImage picture = frameAt(i);
        if (picture.isNull()) {
            unmade = true;
            return;
        }
        const IndexedFrame frame = indexFrame(picture, width, height);
        encoded[i] = gifFrame(width, height, frame.palette, frame.indices.data(),
                              std::clamp(delayCentiseconds, 0, 65535));
        if (progress != nullptr) {
            progress->advance();
        }
    });
    if (exportCancelled(progress)) {
        return Result<QByteArray>::failure(kExportCancelled);
    }
    if (unmade) {
        return Result<QByteArray>::failure(
            QStringLiteral("Not enough memory to cut the frames of %1 x %2 pixels")
                .arg(width)
                .arg(height));
    }

    QByteArray out = gifHead(width, height, playback == GifPlayback::Looped);
    for (const QByteArray& frame : encoded) {
        out.append(frame);
    }
    out.append(kGifTrailer);
    return out;
}

} // namespace

Result<QByteArray> encodeGif(const std::vector<QImage>& frames, int delayCentiseconds,
                             GifPlayback playback, ExportProgress* progress) {
    if (frames.empty()) {
        return Result<QByteArray>::failure(QStringLiteral("No valid frames to encode"));
    }
    // A null frame comes out black.
    QImage black(1, 1, QImage::Format_ARGB32);
    black.fill(0u);
    const auto frameAt = [&frames, &black](size_t i) {
        return frames[i].isNull() ? black : frames[i];
    };
    return encodeFrames(frames.size(), frames.front().size(), frameAt, delayCentiseconds, playback,
                        progress);
}

Result<QByteArray> encodeGifOfCells(const QImage& sheet, const std::vector<FrameRect>& cells,
                                    double fps, GifPlayback playback, ExportProgress* progress) {
    std::vector<FrameRect> kept;
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(kept), cellMakesPicture);
    if (exportCancelled(progress)) {
        return Result<QByteArray>::failure(kExportCancelled);
    }
    if (kept.empty()) {
        return Result<QByteArray>::failure(QStringLiteral("No frames to export"));
    }
    if (progress != nullptr) {
        progress->setTotal(static_cast<std::int64_t>(kept.size()));
    }
    // Converted once here rather than by every cut.
    const QImage source = sheet.format() == QImage::Format_ARGB32
                              ? sheet
                              : sheet.convertToFormat(QImage::Format_ARGB32);
    if (source.isNull() && !sheet.isNull()) {
        return Result<QByteArray>::failure(
            QStringLiteral("Not enough memory to read the sheet's pixels"));
    }
    const QSize screen(static_cast<int>(truncToInt(kept.front().width())),
                       static_cast<int>(truncToInt(kept.front().height())));
    const auto frameAt = [&](size_t i) { return extractFrameImage(source, kept[i]); };
    return encodeFrames(kept.size(), screen, frameAt, gifFrameDelay(fps), playback, progress);
}

} // namespace tavrel
