#include "imaging/gif_encoder.h"

#include "base/rounding.h"
#include "imaging/frame_extractor.h"
#include "imaging/frame_work_pool.h"
#include "imaging/gif_blocks.h"
#include "imaging/gif_frame_layout.h"
#include "imaging/gif_indexed_frame.h"
#include "imaging/gif_shared_palette.h"
#include "imaging/image_decoder.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>

namespace tavrel {

int gifFrameDelay(double fps) {
    if (!(fps > 0)) {
        return 0;
    }
    return static_cast<int>(std::clamp<std::int64_t>(roundHalfAway(100.0 / fps), 0, 65535));
}

QSize scaledGifSize(QSize size, double scale) {
    const auto side = [scale](int n) {
        return n < 1
                   ? n
                   : static_cast<int>(std::clamp<std::int64_t>(truncToInt(n * scale), 1, 1 << 30));
    };
    return QSize(side(size.width()), side(size.height()));
}

QImage scaleGifFrame(const QImage& frame, double scale, bool smooth) {
    if (scale == 1.0 || frame.isNull()) {
        return frame;
    }
    return frame.scaled(scaledGifSize(frame.size(), scale), Qt::IgnoreAspectRatio,
                        smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

namespace {

/// Below this many pixels in all, frames are made and written on the calling thread: waking
/// the pool's threads would cost more than they save.
constexpr qint64 kPixelsWorthThreads = qint64(1) << 16;

/// fn(i) for every position, on the pool's threads or, when `together` is false, in order on
/// this one.
void forEachFrame(const std::vector<size_t>& positions, bool together,
                  const std::function<void(size_t)>& fn) {
    if (together) {
        QtConcurrent::blockingMap(&frameWorkPool(), positions, fn);
    } else {
        std::for_each(positions.begin(), positions.end(), fn);
    }
}

/// The GIF of count frames, frameAt(i) giving frame i (a null picture when it could not be
/// made) on the given logical screen. frameAt is called from several threads at once.
Result<QByteArray> encodeFrames(size_t count, QSize screen,
                                const std::function<QImage(size_t)>& frameAt,
                                const GifOptions& options, ExportProgress* progress) {
    const int width = screen.width();
    const int height = screen.height();
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        return Result<QByteArray>::failure(
            QStringLiteral("Cannot encode a GIF of %1 x %2 pixels").arg(width).arg(height));
    }
    // An enlargement may reach far beyond any picture the program reads.
    if (qint64(width) * height * 4 > kMaxDecodedBytes) {
        return Result<QByteArray>::failure(
            QStringLiteral("Cannot encode a GIF of %1 x %2 pixels: its frames would take more "
                           "than %3 MiB at 4 bytes a pixel")
                .arg(width)
                .arg(height)
                .arg(kMaxDecodedBytes / (1024 * 1024)));
    }

    // Each frame is made and quantised on its own; the file joins them in order, so the bytes
    // do not depend on how many threads ran.
    std::vector<IndexedFrame> indexed(count);
    std::vector<size_t> positions(count);
    std::iota(positions.begin(), positions.end(), size_t(0));
    std::atomic<bool> unmade{false};
    const bool together = qint64(width) * height * qint64(count) >= kPixelsWorthThreads;
    forEachFrame(positions, together, [&](size_t i) {
        if (exportCancelled(progress) || unmade) {
            return;
        }
        const QImage picture = scaleGifFrame(frameAt(i), options.scale, options.smoothScaling);
        if (picture.isNull()) {
            unmade = true;
            return;
        }
        indexed[i] = indexGifFrame(picture, width, height, options.transparentBackground);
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

    const bool looped = options.playback == GifPlayback::Looped;
    if (!options.changedAreasOnly) {
        QByteArray out = gifHead(width, height, looped);
        for (size_t i = 0; i < count; ++i) {
            const IndexedFrame& f = indexed[i];
            GifImagePlacement at;
            at.width = width;
            at.height = height;
            at.delay = options.delayOf(i);
            at.transparentIndex = f.clearIndex;
            // A see-through pixel must not show the frame before it.
            at.disposal = f.clearIndex >= 0 || (i + 1 < count && indexed[i + 1].clearIndex >= 0)
                              ? GifDisposal::Background
                              : GifDisposal::Keep;
            out.append(gifImage(at, f.palette, f.indices.data()));
        }
        out.append(kGifTrailer);
        return out;
    }
    std::vector<Rgb> shared = sharedGifPalette(indexed);
    QByteArray out = gifHead(width, height, looped, shared);
    GifFrameLayout layout(width, height, std::move(shared));
    for (size_t i = 0; i < count; ++i) {
        layout.plan(indexed[i], i > 0 ? &indexed[i - 1] : nullptr,
                    i + 1 < count ? &indexed[i + 1] : nullptr);
    }
    // Placed, the frames are written on their own, and joined in order.
    std::vector<QByteArray> written(count);
    forEachFrame(positions, together, [&](size_t i) {
        if (!exportCancelled(progress)) {
            written[i] =
                layout.encode(i, indexed[i], i > 0 ? &indexed[i - 1] : nullptr, options.delayOf(i));
        }
    });
    if (exportCancelled(progress)) {
        return Result<QByteArray>::failure(kExportCancelled);
    }
    // Joined in one buffer of the final size: growing it frame by frame would copy it over and
    // over into fresh memory.
    qsizetype total = out.size() + 1;
    for (const QByteArray& frame : written) {
        total += frame.size();
    }
    out.reserve(total);
    for (QByteArray& frame : written) {
        out.append(frame);
        frame = {};
    }
    out.append(kGifTrailer);
    return out;
}

} // namespace

Result<QByteArray> encodeGif(const std::vector<QImage>& frames, const GifOptions& options,
                             ExportProgress* progress) {
    if (frames.empty()) {
        return Result<QByteArray>::failure(QStringLiteral("No valid frames to encode"));
    }
    // A null frame comes out black (or see-through).
    QImage black(1, 1, QImage::Format_ARGB32);
    black.fill(0u);
    const auto frameAt = [&frames, &black](size_t i) {
        return frames[i].isNull() ? black : frames[i];
    };
    return encodeFrames(frames.size(), scaledGifSize(frames.front().size(), options.scale), frameAt,
                        options, progress);
}

Result<QByteArray> encodeGif(const std::vector<QImage>& frames, int delayCentiseconds,
                             GifPlayback playback, ExportProgress* progress) {
    GifOptions options;
    options.delay = delayCentiseconds;
    options.playback = playback;
    return encodeGif(frames, options, progress);
}

Result<QByteArray> encodeGifOfCells(const QImage& sheet, const std::vector<FrameRect>& cells,
                                    const GifOptions& options, ExportProgress* progress) {
    std::vector<FrameRect> kept;
    GifOptions keptOptions = options;
    keptOptions.delays.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cellMakesPicture(cells[i])) {
            kept.push_back(cells[i]);
            keptOptions.delays.push_back(options.delayOf(i));
        }
    }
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
    const QSize cell(
        static_cast<int>(std::clamp<std::int64_t>(truncToInt(kept.front().width()), 0, 1 << 30)),
        static_cast<int>(std::clamp<std::int64_t>(truncToInt(kept.front().height()), 0, 1 << 30)));
    const auto frameAt = [&](size_t i) { return extractFrameImage(source, kept[i]); };
    return encodeFrames(kept.size(), scaledGifSize(cell, options.scale), frameAt, keptOptions,
                        progress);
}

Result<QByteArray> encodeGifOfCells(const QImage& sheet, const std::vector<FrameRect>& cells,
                                    double fps, GifPlayback playback, ExportProgress* progress) {
    GifOptions options;
    options.delay = gifFrameDelay(fps);
    options.playback = playback;
    return encodeGifOfCells(sheet, cells, options, progress);
}

} // namespace tavrel
