#pragma once

#include "base/result.h"
#include "model/export_progress.h"
#include "model/frame_rect.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace tavrel {

/// Frame delay in hundredths of a second for a frame rate: 100 / fps rounded half away from
/// zero (10 fps gives 10, 8 fps gives 13), kept within 0..65535. A rate of 0 or less has no
/// delay and gives 0.
int gifFrameDelay(double fps);

/// Whether an animated GIF repeats.
enum class GifPlayback {
    Looped, ///< repeats forever: NETSCAPE2.0 with loop count 0
    Once,   ///< no looping extension, so viewers play it once
};

/// How an animated GIF is written.
struct GifOptions {
    GifPlayback playback = GifPlayback::Looped;
    /// The delay of every frame not named in `delays`, in hundredths of a second.
    int delay = 10;
    /// Each frame's own delay, in hundredths of a second, by position.
    std::vector<int> delays;
    /// Pixels whose alpha is below one half become see-through; otherwise alpha is ignored and
    /// fully transparent pixels come out black.
    bool transparentBackground = false;
    /// Every frame is enlarged by this factor (1 to 8) before it is written...
    double scale = 1.0;
    /// ...with smooth filtering rather than the nearest pixel.
    bool smoothScaling = false;
    /// Frames after the first hold only what changed; off, every frame covers the screen.
    bool changedAreasOnly = true;

    int delayOf(size_t frame) const { return frame < delays.size() ? delays[frame] : delay; }
};

/// The size of a frame enlarged by the factor: each side times the factor, cut to a whole
/// number, at least 1 (an empty side stays empty).
QSize scaledGifSize(QSize size, double scale);

/// The frame enlarged by the factor, with the nearest pixel or smooth filtering; the same
/// picture at a factor of 1.
QImage scaleGifFrame(const QImage& frame, double scale, bool smooth);

/// Animated GIF89a. The logical screen is the size of the first frame (scaled); every frame is
/// laid on it from the top-left corner (parts a frame does not reach are black, or see-through
/// with a transparent background) and reduced to at most 256 colours as `indexGifFrame`
/// describes. Frames are quantised in parallel; when only changed areas are kept they share a
/// global colour table where their colours fit (`sharedGifPalette`), are placed in order and
/// written in parallel as `GifFrameLayout` describes. Each one quantised advances `progress`; a
/// cancel there stops the work with kExportCancelled. The bytes are the same whatever the number
/// of threads. Fails when there are no frames or the first is empty, larger than 65535 pixels
/// either way, or (scaled) larger than kMaxDecodedBytes at 4 bytes a pixel.
Result<QByteArray> encodeGif(const std::vector<QImage>& frames, const GifOptions& options,
                             ExportProgress* progress = nullptr);

/// As above, every frame shown for the given delay.
Result<QByteArray> encodeGif(const std::vector<QImage>& frames, int delayCentiseconds,
                             GifPlayback playback = GifPlayback::Looped,
                             ExportProgress* progress = nullptr);

/// Cuts each cell out of the sheet and encodes the pictures as a GIF. Cells without pixels are
/// left out (and their delays with them); "No frames to export" when none is left, "No valid
/// frames to encode" when the encoder gives nothing. The progress counts the cells with pixels.
Result<QByteArray> encodeGifOfCells(const QImage& sheet, const std::vector<FrameRect>& cells,
                                    const GifOptions& options, ExportProgress* progress = nullptr);

/// As above at the given frame rate.
Result<QByteArray> encodeGifOfCells(const QImage& sheet, const std::vector<FrameRect>& cells,
                                    double fps, GifPlayback playback = GifPlayback::Looped,
                                    ExportProgress* progress = nullptr);

} // namespace tavrel
