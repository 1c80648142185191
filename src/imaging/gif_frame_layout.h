#pragma once

#include "imaging/gif_indexed_frame.h"

#include <QByteArray>

#include <array>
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

    /// Decides where the next frame goes and how it is disposed of. Frames are planned in order:
    /// `previous` is the frame planned before it (null for the first), `next` the one after it
    /// (null for the last), which decides the disposal.
    void plan(const IndexedFrame& frame, const IndexedFrame* previous, const IndexedFrame* next);

    /// The GIF bytes of planned frame `index`: `frame`, shown for `delay` hundredths, written
    /// over `previous` (null for the first). Frames may be written in any order, and from
    /// several threads at once.
    QByteArray encode(size_t index, const IndexedFrame& frame, const IndexedFrame* previous,
                      int delay) const;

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

    /// Where a frame lies and how it goes.
    struct Placement {
        Rect rect;
        bool disposeToBackground = false;
    };

    /// The colour key of each palette index of a frame: 0xRRGGBB, or kClear.
    using Keys = std::array<std::uint32_t, 256>;
    static Keys keysOf(const IndexedFrame& frame);
    /// What a decoder shows along row y from x = left to right before frame `index` is drawn,
    /// `previous` the frame before and previousKeys its keys: into shown[0 .. right - left].
    void shownBefore(size_t index, const IndexedFrame* previous, const Keys& previousKeys, int y,
                     int left, int right, std::uint32_t* shown) const;

    static constexpr std::uint32_t kClear = 0x01000000u;
    int m_width;
    int m_height;
    std::vector<Rgb> m_global;
    /// Colour key to index of the global table.
    std::unordered_map<std::uint32_t, std::uint8_t> m_globalIndex;
    /// Of the frames planned so far.
    std::vector<Placement> m_placements;
};

} // namespace tavrel
