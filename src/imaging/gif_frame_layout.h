#pragma once

#include "imaging/gif_indexed_frame.h"

#include <QByteArray>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tavrel {

/// Writes indexed frames of one screen as the smallest GIF frames that show the same pixels.
/// The first frame covers the screen; each later one holds only the rectangle in which the
/// screen changes. The pixels in it that stay as they are may be written in their colour or as
/// the transparent index: all one way, all the other, or each as makes the longer LZW string,
/// whichever is shortest. Each frame uses the global colour table, or a table of only the
/// colours it uses where that is shorter. A frame whose see-through pixels would leave older
/// pixels showing is cleared by the frame before it (that frame's rectangle grows to cover them
/// and is disposed of to the background; it carries a transparent index wherever the table has
/// room, so that readers clear to see-through). Decoded with their disposal, the frames show
/// exactly what each frame would show written over the whole screen.
class GifFrameLayout {
public:
    /// globalPalette: the colour table of the file's head, holding every colour the frames use;
    /// empty for none.
    GifFrameLayout(int width, int height, std::vector<Rgb> globalPalette = {});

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
    /// The frame's rectangle r as the shortest GIF bytes of those described above.
    QByteArray encode(const IndexedFrame& frame, const Rect& r, bool disposeToBackground,
                      int delay) const;

    static constexpr std::uint32_t kClear = 0x01000000u;
    int m_width;
    int m_height;
    std::vector<Rgb> m_global;
    /// Colour key to index of the global table.
    std::unordered_map<std::uint32_t, std::uint8_t> m_globalIndex;
    bool m_first = true;
    /// What a decoder shows before the next frame is drawn.
    std::vector<std::uint32_t> m_screen;
};

} // namespace tavrel
