#include "imaging/gif_frame_layout.h"

#include "imaging/gif_blocks.h"

#include <algorithm>
#include <array>

namespace tavrel {

void GifFrameLayout::Rect::add(int x, int y) {
    if (empty()) {
        left = right = x;
        top = bottom = y;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

void GifFrameLayout::Rect::add(const Rect& r) {
    if (!r.empty()) {
        add(r.left, r.top);
        add(r.right, r.bottom);
    }
}

GifFrameLayout::GifFrameLayout(int width, int height)
    : m_width(width), m_height(height),
      m_screen(static_cast<size_t>(width) * static_cast<size_t>(height), kClear) {}

std::uint32_t GifFrameLayout::keyAt(const IndexedFrame& frame, size_t p) {
    const std::uint8_t i = frame.indices[p];
    if (i == frame.clearIndex) {
        return kClear;
    }
    const Rgb c = frame.palette[i];
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

QByteArray GifFrameLayout::add(const IndexedFrame& frame, const IndexedFrame* next, int delay) {
    Rect changed;
    Rect toClear;
    bool unchangedInside = false;
    if (m_first) {
        changed = Rect{0, 0, m_width - 1, m_height - 1};
    }
    for (int y = 0; y < m_height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(m_width);
        for (int x = 0; x < m_width; ++x) {
            const size_t p = row + size_t(x);
            const std::uint32_t key = keyAt(frame, p);
            if (!m_first && key != m_screen[p]) {
                changed.add(x, y);
            }
            if (next != nullptr && next->clearIndex >= 0 && key != kClear &&
                next->indices[p] == next->clearIndex) {
                toClear.add(x, y);
            }
        }
    }
    const bool disposeToBackground = !toClear.empty();
    Rect r = changed;
    r.add(toClear);
    if (r.empty()) {
        r = Rect{0, 0, 0, 0}; // an unchanged frame still needs a pixel to carry its delay
    }
    for (int y = r.top; y <= r.bottom && !unchangedInside; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(m_width);
        for (int x = r.left; x <= r.right; ++x) {
            const std::uint32_t key = keyAt(frame, row + size_t(x));
            if (key != kClear && key == m_screen[row + size_t(x)]) {
                unchangedInside = true;
                break;
            }
        }
    }
    QByteArray out = encode(frame, r, false, disposeToBackground, delay);
    if (unchangedInside) {
        QByteArray holed = encode(frame, r, true, disposeToBackground, delay);
        if (!holed.isEmpty() && holed.size() < out.size()) {
            out = std::move(holed);
        }
    }
    for (int y = r.top; y <= r.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(m_width);
        for (int x = r.left; x <= r.right; ++x) {
            const size_t p = row + size_t(x);
            const std::uint32_t key = keyAt(frame, p);
            if (disposeToBackground) {
                m_screen[p] = kClear;
            } else if (key != kClear) {
                m_screen[p] = key;
            }
        }
    }
    m_first = false;
    return out;
}

QByteArray GifFrameLayout::encode(const IndexedFrame& frame, const Rect& r,
                                  bool unchangedAsTransparent, bool disposeToBackground,
                                  int delay) const {
    constexpr std::uint16_t kUnused = 0xffff;
    constexpr std::uint16_t kTransparent = 0xfffe;
    std::array<std::uint16_t, 256> local;
    local.fill(kUnused);
    const int w = r.right - r.left + 1;
    const int h = r.bottom - r.top + 1;
    std::vector<std::uint8_t> indices(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<Rgb> palette;
    bool transparentUsed = false;
    // First the frame's indices as they are, or kTransparent; then the colours used get
    // consecutive numbers in the order of the frame's palette, the transparent index last.
    std::vector<std::uint16_t> picked(indices.size());
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y + r.top) * static_cast<size_t>(m_width);
        for (int x = 0; x < w; ++x) {
            const size_t p = row + size_t(x + r.left);
            const std::uint8_t i = frame.indices[p];
            std::uint16_t v = i;
            if (i == frame.clearIndex) {
                v = kTransparent;
            } else if (unchangedAsTransparent && keyAt(frame, p) == m_screen[p]) {
                v = kTransparent;
            }
            if (v == kTransparent) {
                transparentUsed = true;
            } else {
                local[i] = 0;
            }
            picked[static_cast<size_t>(y) * static_cast<size_t>(w) + size_t(x)] = v;
        }
    }
    for (size_t i = 0; i < frame.palette.size(); ++i) {
        if (local[i] != kUnused) {
            local[i] = static_cast<std::uint16_t>(palette.size());
            palette.push_back(frame.palette[i]);
        }
    }
    GifImagePlacement at;
    at.left = r.left;
    at.top = r.top;
    at.width = w;
    at.height = h;
    at.delay = delay;
    at.disposal = disposeToBackground ? GifDisposal::Background : GifDisposal::Keep;
    if (transparentUsed) {
        if (palette.size() == 256) {
            return {}; // every colour is in use: no index is left for the unchanged pixels
        }
        at.transparentIndex = static_cast<int>(palette.size());
        palette.push_back(Rgb{});
    }
    for (size_t k = 0; k < picked.size(); ++k) {
        indices[k] = static_cast<std::uint8_t>(picked[k] == kTransparent ? at.transparentIndex
                                                                         : local[picked[k]]);
    }
    return gifImage(at, palette, indices.data());
}

} // namespace tavrel
