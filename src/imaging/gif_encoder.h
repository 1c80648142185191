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

/// The NeuQuant sampling factor used for every frame.
inline constexpr int kGifSamplingFactor = 10;

/// Whether an animated GIF repeats.
enum class GifPlayback {
    Looped, ///< repeats forever: NETSCAPE2.0 with loop count 0
    Once,   ///< no looping extension, so viewers play it once
};

/// Animated GIF89a, repeating forever unless `playback` says once. The logical screen is the
/// size of the first frame; every frame covers it from the top-left corner (parts a frame does
/// not reach are black) and carries its own colour table of up to 256 colours. A frame with at
/// most 256 distinct colours gets exactly those colours, so it is stored unchanged; other
/// frames are quantised with NeuQuant, the palette refined by passes over the frame's distinct
/// colours, and drawn with Floyd-Steinberg error diffusion in whole numbers, left to right on
/// every row; last, each colour becomes the mean of the pixels drawn with it. Alpha is ignored:
/// fully transparent pixels come out black. Frames are quantised in parallel and written in order;
/// each one done advances `progress`, and a cancel there stops the work with kExportCancelled. The
/// bytes are the same whatever the number of threads. Fails when there are no frames or the first
/// is empty or larger than 65535 pixels either way.
Result<QByteArray> encodeGif(const std::vector<QImage>& frames, int delayCentiseconds,
                             GifPlayback playback = GifPlayback::Looped,
                             ExportProgress* progress = nullptr);

/// Cuts each cell out of the sheet and encodes the pictures as a GIF at the given frame rate.
/// Cells without pixels are left out; "No frames to export" when none is left, "No valid
/// frames to encode" when the encoder gives nothing. The progress counts the cells with pixels.
Result<QByteArray> encodeGifOfCells(const QImage& sheet, const std::vector<FrameRect>& cells,
                                    double fps, GifPlayback playback = GifPlayback::Looped,
                                    ExportProgress* progress = nullptr);

} // namespace tavrel
