#pragma once

#include "imaging/neuquant.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace tavrel {

/// One frame reduced to a colour table and one index per pixel of the logical screen.
struct IndexedFrame {
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> indices;
    /// The index of see-through pixels, always the last of the palette; -1 when there are none.
    int clearIndex = -1;
};

/// Alpha below this is see-through when the background is kept transparent.
inline constexpr int kGifOpaqueAlpha = 128;

/// The frame laid on a width x height screen from the top-left corner, reduced to at most 256
/// colours. Without `keepTransparency` alpha is ignored: fully transparent pixels and the parts
/// the frame does not reach are black. With it, pixels whose alpha is below one half, and the
/// parts not reached, get one index of their own and the others share at most 255 colours. A
/// frame with few enough distinct colours keeps exactly those; other frames are quantised with
/// NeuQuant, the palette refined by passes over the frame's distinct colours, and drawn with
/// Floyd-Steinberg error diffusion; last, each colour becomes the mean of the pixels drawn
/// with it.
IndexedFrame indexGifFrame(const QImage& frame, int width, int height, bool keepTransparency);

} // namespace tavrel
