#pragma once

#include "imaging/gif_indexed_frame.h"

#include <QByteArray>

#include <functional>
#include <vector>

namespace tavrel {

/// Writes indexed frames of one screen as the smallest GIF frames that show the same pixels.
/// The first frame covers the screen; each later one holds only the rectangle in which the
/// screen changes, with the pixels that stay as they are written either in their colour or as
/// the transparent index, whichever compresses shorter, and a colour table of only the colours
/// it uses. A frame whose see-through pixels would leave older pixels showing is cleared by the
/// frame before it (that frame's rectangle grows to cover them and is disposed of to the
/// background). Decoded with their disposal, the frames show exactly what each frame would
/// show written over the whole screen.
class GifFrameLayout {
public:
    GifFrameLayout(int width, int height);

    /// The GIF bytes of the next frame: `frame`, shown for `delay` hundredths, and `next`, the
    /// frame that follows it (null for the last), which decides how this one is disposed of.
    QByteArray add(const IndexedFrame& frame, const IndexedFrame* next, int delay);

private:
    struct Rect {
        int left = 0;
        int top = 0;
        int right = -1; ///< inclusive; right < left means empty
        int bottom = -1;
        bool empty() const { return right < left || bottom < top; }
        void add(int x, int y);
        void add(const Rect& r);
    };

    /// The colour key of a pixel of a frame: 0xRRGGBB, or kClear.
    static std::uint32_t keyAt(const IndexedFrame& frame, size_t p);
    /// The frame's rectangle r as GIF bytes; empty when the unchanged pixels are to be
    /// transparent and every one of 256 colours is in use.
    QByteArray encode(const IndexedFrame& frame, const Rect& r, bool unchangedAsTransparent,
                      bool disposeToBackground, int delay) const;

    static constexpr std::uint32_t kClear = 0x01000000u;
    int m_width;
    int m_height;
    bool m_first = true;
    /// What a decoder shows before the next frame is drawn.
    std::vector<std::uint32_t> m_screen;
};

} // namespace tavrel
