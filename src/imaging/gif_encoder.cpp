#include "imaging/gif_encoder.h"

#include "core/rounding.h"
#include "imaging/error_diffusion.h"
#include "imaging/frame_extractor.h"
#include "imaging/neuquant.h"
#include "imaging/palette_refinement.h"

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
    refinePalette(rgb, out.palette);
    out.indices = diffuseErrors(rgb, width, height, out.palette);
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

Result<QByteArray> encodeGif(const std::vector<QImage>& frames, int delayCentiseconds,
                             GifPlayback playback, ExportProgress* progress) {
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
    QtConcurrent::blockingMap(positions, [&](size_t i) {
        if (exportCancelled(progress)) {
            return;
        }
        indexed[i] = indexFrame(frames[i], width, height);
        if (progress != nullptr) {
            progress->advance();
        }
    });
    if (exportCancelled(progress)) {
        return Result<QByteArray>::failure(kExportCancelled);
    }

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
    // NETSCAPE2.0 application extension: sub-block 1, loop count 0 = forever. Without it a
    // viewer shows the frames once.
    static const GifByteType kLoop[3] = {1, 0, 0};
    if (playback == GifPlayback::Looped &&
        (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
         EGifPutExtensionBlock(gif, 3, kLoop) == GIF_ERROR ||
         EGifPutExtensionTrailer(gif) == GIF_ERROR)) {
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
                                    double fps, GifPlayback playback, ExportProgress* progress) {
    std::vector<QImage> pictures;
    pictures.reserve(cells.size());
    for (const FrameRect& cell : cells) {
        QImage picture = extractFrameImage(sheet, cell);
        if (!picture.isNull()) {
            pictures.push_back(std::move(picture));
        }
    }
    if (exportCancelled(progress)) {
        return Result<QByteArray>::failure(kExportCancelled);
    }
    if (pictures.empty()) {
        return Result<QByteArray>::failure(QStringLiteral("No frames to export"));
    }
    if (progress != nullptr) {
        progress->setTotal(static_cast<std::int64_t>(pictures.size()));
    }
    return encodeGif(pictures, gifFrameDelay(fps), playback, progress);
}

} // namespace tavrel
