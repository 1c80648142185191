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

GifFrameLayout::GifFrameLayout(int width, int height, std::vector<Rgb> globalPalette)
    : m_width(width), m_height(height), m_global(std::move(globalPalette)),
      m_screen(static_cast<size_t>(width) * static_cast<size_t>(height), kClear) {
    for (size_t i = 0; i < m_global.size() && i < 256; ++i) {
        const Rgb c = m_global[i];
        m_globalIndex.emplace((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b,
                              static_cast<std::uint8_t>(i));
    }
}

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
    QByteArray out = encode(frame, r, disposeToBackground, delay);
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

namespace {

/// One way to number a frame's colours: its own table, or the global one.
struct ColourTable {
    std::vector<Rgb> own;               ///< empty for the global table
    int bits = 0;                       ///< of the table's size
    int codeBits = 0;                   ///< of the highest index the frame uses
    std::array<std::uint8_t, 256> of{}; ///< table index of each index of the frame's palette
    int transparent = -1;               ///< an index no pixel of the rectangle uses; -1 for none
};

} // namespace

QByteArray GifFrameLayout::encode(const IndexedFrame& frame, const Rect& r,
                                  bool disposeToBackground, int delay) const {
    const int w = r.right - r.left + 1;
    const int h = r.bottom - r.top + 1;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The frame's palette index of each pixel, and whether it is opaque and already shown.
    std::vector<std::uint8_t> colour(n);
    std::vector<std::uint8_t> unchanged(n, 0);
    std::array<bool, 256> used{};
    bool anyClear = false;
    bool anyUnchanged = false;
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y + r.top) * static_cast<size_t>(m_width);
        for (int x = 0; x < w; ++x) {
            const size_t p = row + size_t(x + r.left);
            const size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + size_t(x);
            const std::uint8_t i = frame.indices[p];
            colour[k] = i;
            if (i == frame.clearIndex) {
                anyClear = true;
                continue;
            }
            used[i] = true;
            if (keyAt(frame, p) == m_screen[p]) {
                unchanged[k] = 1;
                anyUnchanged = true;
            }
        }
    }
    const bool wantTransparent = anyClear || anyUnchanged || disposeToBackground;

    std::vector<ColourTable> tables;
    if (!m_global.empty()) {
        ColourTable global;
        global.bits = gifTableBits(m_global.size());
        std::array<bool, 256> taken{};
        for (size_t i = 0; i < frame.palette.size(); ++i) {
            if (used[i]) {
                const Rgb c = frame.palette[i];
                global.of[i] =
                    m_globalIndex.at((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
                taken[global.of[i]] = true;
            }
        }
        for (int t = 0; t < (1 << global.bits) && wantTransparent; ++t) {
            if (!taken[size_t(t)]) {
                global.transparent = t;
                break;
            }
        }
        int highest = global.transparent;
        for (size_t i = 0; i < frame.palette.size(); ++i) {
            highest = used[i] ? std::max<int>(highest, global.of[i]) : highest;
        }
        global.codeBits = gifTableBits(size_t(highest) + 1);
        if (!anyClear || global.transparent >= 0) {
            tables.push_back(std::move(global));
        }
    }
    ColourTable local;
    for (size_t i = 0; i < frame.palette.size(); ++i) {
        if (used[i]) {
            local.of[i] = static_cast<std::uint8_t>(local.own.size());
            local.own.push_back(frame.palette[i]);
        }
    }
    // The unchanged pixels alone need no transparent index if they are written in colour,
    // which may keep the table half as large.
    const bool plainNeedsNone = !anyClear && !disposeToBackground;
    const auto addLocal = [&tables, &anyUnchanged](ColourTable table, bool withTransparent) {
        if (withTransparent && table.own.size() < 256) {
            table.transparent = static_cast<int>(table.own.size());
            table.own.push_back(Rgb{});
        }
        if (table.own.empty()) {
            table.own.push_back(Rgb{});
        }
        table.bits = gifTableBits(table.own.size());
        table.codeBits = table.bits;
        // With as many bits, the global table codes the same strings without a table of its
        // own.
        const ColourTable* global =
            !tables.empty() && tables.front().own.empty() ? &tables.front() : nullptr;
        if (global == nullptr || table.bits < global->codeBits ||
            (anyUnchanged && withTransparent && global->transparent < 0)) {
            tables.push_back(std::move(table));
        }
    };
    if (plainNeedsNone && anyUnchanged &&
        gifTableBits(local.own.size()) < gifTableBits(local.own.size() + 1)) {
        addLocal(local, false);
    }
    addLocal(std::move(local), wantTransparent);

    GifImagePlacement at;
    at.left = r.left;
    at.top = r.top;
    at.width = w;
    at.height = h;
    at.delay = delay;
    at.disposal = disposeToBackground ? GifDisposal::Background : GifDisposal::Keep;
    QByteArray best;
    qsizetype bestSize = 0; // of the colour table and the LZW data
    std::vector<std::uint8_t> indices(n);
    std::vector<std::uint8_t> holed(n);
    const auto keep = [&](const ColourTable& table, const QByteArray& lzw) {
        const qsizetype size =
            (table.own.empty() ? 0 : 3 * (qsizetype(1) << table.bits)) + lzw.size();
        if (!best.isEmpty() && size >= bestSize) {
            return;
        }
        at.transparentIndex = table.transparent;
        best = gifImageHead(at, table.own);
        best.append(lzw);
        bestSize = size;
    };
    for (const ColourTable& table : tables) {
        const int codeSize = std::max(2, table.codeBits);
        for (size_t k = 0; k < n; ++k) {
            indices[k] = colour[k] == frame.clearIndex
                             ? static_cast<std::uint8_t>(table.transparent)
                             : table.of[colour[k]];
        }
        QByteArray lzw;
        appendLzwImageData(lzw, indices.data(), n, codeSize);
        keep(table, lzw);
        if (!anyUnchanged || table.transparent < 0) {
            continue;
        }
        for (size_t k = 0; k < n; ++k) {
            holed[k] =
                unchanged[k] != 0 ? static_cast<std::uint8_t>(table.transparent) : indices[k];
        }
        lzw.clear();
        appendLzwImageData(lzw, holed.data(), n, codeSize);
        keep(table, lzw);
        lzw.clear();
        appendLzwImageData(lzw, indices.data(), unchanged.data(), table.transparent, n, codeSize);
        keep(table, lzw);
    }
    return best;
}

} // namespace tavrel
