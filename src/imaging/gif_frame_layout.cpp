#include "imaging/gif_frame_layout.h"

#include "imaging/gif_blocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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
    : m_width(width), m_height(height), m_global(std::move(globalPalette)) {
    for (size_t i = 0; i < m_global.size() && i < 256; ++i) {
        const Rgb c = m_global[i];
        m_globalIndex.emplace((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b,
                              static_cast<std::uint8_t>(i));
    }
}

GifFrameLayout::Keys GifFrameLayout::keysOf(const IndexedFrame& frame) {
    Keys keys{};
    for (size_t i = 0; i < frame.palette.size() && i < keys.size(); ++i) {
        const Rgb c = frame.palette[i];
        keys[i] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    }
    if (frame.clearIndex >= 0 && frame.clearIndex < 256) {
        keys[size_t(frame.clearIndex)] = kClear;
    }
    return keys;
}

void GifFrameLayout::shownBefore(size_t index, const IndexedFrame* previous,
                                 const Keys& previousKeys, int y, int left, int right,
                                 std::uint32_t* shown) const {
    if (index == 0 || previous == nullptr) {
        std::fill(shown, shown + (right - left + 1), kClear);
        return;
    }
    const std::uint8_t* before =
        previous->indices.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
    for (int x = left; x <= right; ++x) {
        shown[x - left] = previousKeys[before[x]];
    }
    // Each frame shows all of its pixels once drawn; then its rectangle may be cleared.
    const Placement& placed = m_placements[index - 1];
    if (placed.disposeToBackground && y >= placed.rect.top && y <= placed.rect.bottom) {
        const int from = std::max(left, placed.rect.left);
        const int to = std::min(right, placed.rect.right);
        for (int x = from; x <= to; ++x) {
            shown[x - left] = kClear;
        }
    }
}

void GifFrameLayout::plan(const IndexedFrame& frame, const IndexedFrame* previous,
                          const IndexedFrame* next) {
    const size_t index = m_placements.size();
    Rect changed;
    Rect toClear;
    if (index == 0) {
        changed = Rect{0, 0, m_width - 1, m_height - 1};
    }
    const Keys keys = keysOf(frame);
    const Keys previousKeys = previous != nullptr ? keysOf(*previous) : Keys{};
    const bool nextClears = next != nullptr && next->clearIndex >= 0;
    std::vector<std::uint32_t> shown(static_cast<size_t>(m_width));
    for (int y = 0; y < m_height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(m_width);
        const std::uint8_t* pixels = frame.indices.data() + row;
        if (index > 0) {
            shownBefore(index, previous, previousKeys, y, 0, m_width - 1, shown.data());
            int first = 0;
            while (first < m_width && keys[pixels[first]] == shown[size_t(first)]) {
                ++first;
            }
            if (first < m_width) {
                int last = m_width - 1;
                while (keys[pixels[last]] == shown[size_t(last)]) {
                    --last;
                }
                changed.add(first, y);
                changed.add(last, y);
            }
        }
        if (nextClears) {
            // Pixels shown now that the next frame leaves see-through.
            const std::uint8_t* after = next->indices.data() + row;
            const auto clears = [&](int x) {
                return keys[pixels[x]] != kClear && after[x] == next->clearIndex;
            };
            int first = 0;
            while (first < m_width && !clears(first)) {
                ++first;
            }
            if (first < m_width) {
                int last = m_width - 1;
                while (!clears(last)) {
                    --last;
                }
                toClear.add(first, y);
                toClear.add(last, y);
            }
        }
    }
    Placement placed;
    placed.disposeToBackground = !toClear.empty();
    placed.rect = changed;
    placed.rect.add(toClear);
    if (placed.rect.empty()) {
        placed.rect = Rect{0, 0, 0, 0}; // an unchanged frame still needs a pixel for its delay
    }
    m_placements.push_back(placed);
}

namespace {

constexpr std::int16_t kMissing = -1;

/// One way to number a frame's colours: its own table, or the global one.
struct ColourTable {
    std::vector<Rgb> own; ///< empty for the global table
    int bits = 0;         ///< of the table's size
    /// Table index of each index of the frame's palette; kMissing for colours it lacks, which
    /// only unchanged pixels may have (they are written as the transparent index).
    std::array<std::int16_t, 256> of{};
    int transparent = -1; ///< an index no pixel that changes uses; -1 for none

    /// A table of its own of the colours marked in `with`, and a transparent index if asked for
    /// and there is room.
    static ColourTable ownOf(const std::vector<Rgb>& palette, const std::array<bool, 256>& with,
                             bool withTransparent) {
        ColourTable t;
        t.of.fill(kMissing);
        for (size_t i = 0; i < palette.size(); ++i) {
            if (with[i]) {
                t.of[i] = static_cast<std::int16_t>(t.own.size());
                t.own.push_back(palette[i]);
            }
        }
        if (withTransparent && t.own.size() < 256) {
            t.transparent = static_cast<int>(t.own.size());
            t.own.push_back(Rgb{});
        }
        if (t.own.empty()) {
            t.own.push_back(Rgb{});
        }
        t.bits = gifTableBits(t.own.size());
        return t;
    }
};

/// The LZW minimum code size of the indices and `also` (when not negative): the bits of the
/// highest, at least 2. The highest has as many bits as all of them ORed together.
int codeSizeOf(const std::vector<std::uint8_t>& indices, int also = -1) {
    std::uint64_t bits = static_cast<std::uint64_t>(std::max(also, 0));
    const size_t whole = indices.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, indices.data() + i, 8);
        bits |= eight;
    }
    for (size_t i = whole; i < indices.size(); ++i) {
        bits |= indices[i];
    }
    std::uint64_t highest = 0;
    for (int shift = 0; shift < 64; shift += 8) {
        highest |= (bits >> shift) & 0xff;
    }
    return std::max(2, static_cast<int>(std::bit_width(highest)));
}

} // namespace

QByteArray GifFrameLayout::encode(size_t index, const IndexedFrame& frame,
                                  const IndexedFrame* previous, int delay) const {
    const Rect& r = m_placements[index].rect;
    const bool disposeToBackground = m_placements[index].disposeToBackground;
    const int w = r.right - r.left + 1;
    const int h = r.bottom - r.top + 1;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // A palette may hold a colour twice; each pixel takes the first index of its colour.
    std::array<std::uint8_t, 256> first{};
    {
        std::unordered_map<std::uint32_t, std::uint8_t> seen;
        for (size_t i = 0; i < frame.palette.size(); ++i) {
            const Rgb c = frame.palette[i];
            first[i] = seen.emplace((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b,
                                    static_cast<std::uint8_t>(i))
                           .first->second;
        }
    }
    // The frame's palette index of each pixel, and whether it is opaque and already shown.
    std::vector<std::uint8_t> colour(n);
    std::vector<std::uint8_t> unchanged(n, 0);
    std::array<bool, 256> used{};        // by any opaque pixel
    std::array<bool, 256> usedChanged{}; // by an opaque pixel that changes
    bool anyClear = false;
    bool anyUnchanged = false;
    const Keys keys = keysOf(frame);
    const Keys previousKeys = previous != nullptr ? keysOf(*previous) : Keys{};
    std::vector<std::uint32_t> shown(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y + r.top) * static_cast<size_t>(m_width);
        shownBefore(index, previous, previousKeys, y + r.top, r.left, r.right, shown.data());
        for (int x = 0; x < w; ++x) {
            const size_t p = row + size_t(x + r.left);
            const size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + size_t(x);
            if (frame.indices[p] == frame.clearIndex) {
                colour[k] = frame.indices[p];
                anyClear = true;
                continue;
            }
            const std::uint8_t i = first[frame.indices[p]];
            colour[k] = i;
            used[i] = true;
            if (keys[frame.indices[p]] == shown[size_t(x)]) {
                unchanged[k] = 1;
                anyUnchanged = true;
            } else {
                usedChanged[i] = true;
            }
        }
    }
    const bool wantTransparent = anyClear || anyUnchanged || disposeToBackground;
    const auto count = [](const std::array<bool, 256>& marks) {
        return static_cast<size_t>(std::count(marks.begin(), marks.end(), true));
    };

    std::vector<ColourTable> tables;
    int globalBits = 9; // none usable
    bool globalHasTransparent = false;
    bool globalEncodesAll = false;
    if (!m_global.empty()) {
        ColourTable global;
        global.bits = gifTableBits(m_global.size());
        global.of.fill(kMissing);
        // Unchanged pixels show the same whatever index they are written with, so the
        // transparent index need only differ from the colours of the pixels that change.
        std::array<bool, 256> taken{};
        bool changedInGlobal = true;
        bool allInGlobal = true;
        for (size_t i = 0; i < frame.palette.size(); ++i) {
            if (used[i]) {
                const Rgb c = frame.palette[i];
                const auto found = m_globalIndex.find((std::uint32_t(c.r) << 16) |
                                                      (std::uint32_t(c.g) << 8) | c.b);
                if (found != m_globalIndex.end()) {
                    global.of[i] = found->second;
                    taken[found->second] = usedChanged[i] || taken[found->second];
                } else {
                    changedInGlobal = changedInGlobal && !usedChanged[i];
                    allInGlobal = false;
                }
            }
        }
        for (int t = 0; t < (1 << global.bits) && wantTransparent; ++t) {
            if (!taken[size_t(t)]) {
                global.transparent = t;
                break;
            }
        }
        if (changedInGlobal && (!anyClear || global.transparent >= 0)) {
            globalBits = global.bits;
            globalHasTransparent = global.transparent >= 0;
            globalEncodesAll = allInGlobal || globalHasTransparent;
            tables.push_back(std::move(global));
        }
    }
    // Tables of the frame's own: of every colour it uses; without the transparent index where
    // that keeps the table half as large and it is not needed; of the colours of the changing
    // pixels only, the others written as the transparent index.
    const size_t usedCount = count(used);
    const size_t changedCount = count(usedChanged);
    // A global table without a transparent index keeps the unchanged pixels in colour.
    const int bitsForUnchanged = globalHasTransparent ? globalBits : 9;
    if (gifTableBits(usedCount + (wantTransparent ? 1 : 0)) < globalBits || !globalEncodesAll ||
        (anyUnchanged && usedCount < 256 && !globalHasTransparent)) {
        tables.push_back(ColourTable::ownOf(frame.palette, used, wantTransparent));
    }
    if (!anyClear && !disposeToBackground && anyUnchanged &&
        gifTableBits(usedCount) < gifTableBits(usedCount + 1) &&
        gifTableBits(usedCount) < globalBits) {
        tables.push_back(ColourTable::ownOf(frame.palette, used, false));
    }
    if (anyUnchanged && changedCount < usedCount &&
        gifTableBits(changedCount + 1) < std::min(bitsForUnchanged, gifTableBits(usedCount + 1))) {
        tables.push_back(ColourTable::ownOf(frame.palette, usedChanged, true));
    }

    GifImagePlacement at;
    at.left = r.left;
    at.top = r.top;
    at.width = w;
    at.height = h;
    at.delay = delay;
    at.disposal = disposeToBackground ? GifDisposal::Background : GifDisposal::Keep;
    // The candidates are compared by their greedy LZW data; the indices of the shortest, when
    // every pixel has one writing, are then coded as short as they go.
    QByteArray best;
    qsizetype bestSize = 0; // of the colour table and the LZW data
    const ColourTable* bestTable = nullptr;
    std::vector<std::uint8_t> bestIndices; // empty when pixels have two writings
    const auto keep = [&](const ColourTable& table, const QByteArray& lzw,
                          const std::vector<std::uint8_t>* plain) {
        const qsizetype size =
            (table.own.empty() ? 0 : 3 * (qsizetype(1) << table.bits)) + lzw.size();
        if (!best.isEmpty() && size >= bestSize) {
            return;
        }
        at.transparentIndex = table.transparent;
        best = gifImageHead(at, table.own);
        best.append(lzw);
        bestSize = size;
        bestTable = &table;
        bestIndices = plain != nullptr ? *plain : std::vector<std::uint8_t>{};
    };
    // Every writing of every table is coded at once, side by side, then compared in order.
    struct Writing {
        const ColourTable* table = nullptr;
        std::vector<std::uint8_t> indices;
        std::vector<std::uint8_t> either; ///< empty when every pixel has one writing
        QByteArray lzw;
    };
    std::vector<Writing> writings;
    writings.reserve(3 * tables.size());
    // Greedy LZW data depends only on which pixels are alike and on the code size: every pixel
    // written in its colour, through tables that give each colour an index of its own, codes
    // to as many bytes through each, so only the one with the shortest table is coded.
    struct Coded {
        int codeSize;
        qsizetype tableBytes;
    };
    std::vector<Coded> inColour;
    for (const ColourTable& table : tables) {
        const auto t = static_cast<std::uint8_t>(std::max(table.transparent, 0));
        if (anyClear && table.transparent < 0) {
            continue;
        }
        // What each colour of the frame is written as: `asColour` in its colour (see-through
        // pixels as t, colours the table lacks never looked at), `orClear` in its colour where
        // the table has it and as t otherwise, with `inTable` telling which.
        std::array<std::uint8_t, 256> asColour{};
        std::array<std::uint8_t, 256> orClear{};
        std::array<std::uint8_t, 256> inTable{};
        bool complete = true;
        for (size_t c = 0; c < 256; ++c) {
            const bool clear = int(c) == frame.clearIndex;
            const bool has = !clear && table.of[c] != kMissing;
            complete = complete && (has || clear || !used[c]);
            asColour[c] = clear ? t : static_cast<std::uint8_t>(table.of[c]);
            orClear[c] = has ? static_cast<std::uint8_t>(table.of[c]) : t;
            inTable[c] = has ? 1 : 0;
        }
        // Every pixel in its colour, where the table has every colour.
        if (complete) {
            std::array<bool, 256> taken{};
            bool distinct = true;
            for (size_t c = 0; c < used.size(); ++c) {
                if (used[c]) {
                    const auto i = static_cast<size_t>(table.of[c]);
                    distinct = distinct && !taken[i];
                    taken[i] = true;
                }
            }
            distinct = distinct && !(anyClear && taken[t]);
            std::vector<std::uint8_t> indices(n);
            for (size_t k = 0; k < n; ++k) {
                indices[k] = asColour[colour[k]];
            }
            const Coded coded{codeSizeOf(indices),
                              table.own.empty() ? 0 : 3 * (qsizetype(1) << table.bits)};
            const bool noShorter =
                !distinct || std::none_of(inColour.begin(), inColour.end(), [&](const Coded& o) {
                    return o.codeSize == coded.codeSize && o.tableBytes <= coded.tableBytes;
                });
            if (noShorter) {
                writings.push_back({&table, std::move(indices), {}, {}});
                if (distinct) {
                    inColour.push_back(coded);
                }
            }
        }
        if (!anyUnchanged || table.transparent < 0) {
            continue;
        }
        // Every unchanged pixel see-through; changed pixels have their colour in the table.
        std::vector<std::uint8_t> seeThrough(n);
        for (size_t k = 0; k < n; ++k) {
            seeThrough[k] = unchanged[k] != 0 ? t : asColour[colour[k]];
        }
        writings.push_back({&table, std::move(seeThrough), {}, {}});
        // Each unchanged pixel as makes the longer string, where the table has its colour.
        std::vector<std::uint8_t> either(n);
        std::vector<std::uint8_t> eitherIndices(n);
        for (size_t k = 0; k < n; ++k) {
            either[k] = unchanged[k] & inTable[colour[k]];
            eitherIndices[k] = orClear[colour[k]];
        }
        writings.push_back({&table, std::move(eitherIndices), std::move(either), {}});
    }
    std::vector<GreedyLzwJob> jobs;
    jobs.reserve(writings.size());
    for (Writing& writing : writings) {
        const bool two = !writing.either.empty();
        jobs.push_back({writing.indices.data(), two ? writing.either.data() : nullptr,
                        two ? writing.table->transparent : 0,
                        two ? codeSizeOf(writing.indices, writing.table->transparent)
                            : codeSizeOf(writing.indices),
                        &writing.lzw});
    }
    appendGreedyLzwImageData(jobs, n);
    for (const Writing& writing : writings) {
        keep(*writing.table, writing.lzw, writing.either.empty() ? &writing.indices : nullptr);
    }
    if (!bestIndices.empty()) {
        at.transparentIndex = bestTable->transparent;
        QByteArray shorter = gifImageHead(at, bestTable->own);
        const qsizetype greedy = best.size() - shorter.size();
        if (appendLookingAheadLzwImageData(shorter, bestIndices.data(), n, codeSizeOf(bestIndices),
                                           greedy)) {
            best = std::move(shorter);
        }
    }
    return best;
}

} // namespace tavrel
