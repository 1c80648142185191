#include "imaging/gif_blocks.h"

#include <algorithm>
#include <array>

namespace tavrel {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kCodeLimit = 1 << kMaxCodeBits;
/// How many pixels short of the longest string the LZW coder looking ahead may end one.
constexpr std::size_t kLookBack = 3;

/// Packs codes of varying width, least significant bit first, into sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : m_out(out) {}

    void put(int code, int bits) {
        m_bits |= std::uint64_t(code) << m_bitCount;
        m_bitCount += bits;
        while (m_bitCount >= 8) {
            putByte(static_cast<std::uint8_t>(m_bits & 0xff));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    /// The last partial byte and block written, and the empty block that ends the data.
    void finish() {
        if (m_bitCount > 0) {
            putByte(static_cast<std::uint8_t>(m_bits & 0xff));
        }
        flushBlock();
        m_out.append('\0');
    }

private:
    void putByte(std::uint8_t byte) {
        m_block[m_blockLength++] = byte;
        if (m_blockLength == 255) {
            flushBlock();
        }
    }

    void flushBlock() {
        if (m_blockLength == 0) {
            return;
        }
        m_out.append(static_cast<char>(m_blockLength));
        m_out.append(reinterpret_cast<const char*>(m_block.data()), m_blockLength);
        m_blockLength = 0;
    }

    QByteArray& m_out;
    std::uint64_t m_bits = 0;
    int m_bitCount = 0;
    std::array<std::uint8_t, 255> m_block{};
    int m_blockLength = 0;
};

/// The string table of the encoder: code of (prefix code, next index), open addressing.
class StringTable {
public:
    StringTable() : m_keys(kSlots, kEmpty), m_codes(kSlots, 0) {}

    void clear() { std::fill(m_keys.begin(), m_keys.end(), kEmpty); }

    /// The slot of the key: where its code is, or where it goes.
    std::size_t slotOf(std::uint32_t key) const {
        std::size_t slot = (key * 2654435761u) >> (32 - kSlotBits);
        while (m_keys[slot] != kEmpty && m_keys[slot] != key) {
            slot = (slot + 1) & (kSlots - 1);
        }
        return slot;
    }
    bool holds(std::size_t slot) const { return m_keys[slot] != kEmpty; }
    int code(std::size_t slot) const { return m_codes[slot]; }
    void put(std::size_t slot, std::uint32_t key, int code) {
        m_keys[slot] = key;
        m_codes[slot] = static_cast<std::uint16_t>(code);
    }

private:
    static constexpr int kSlotBits = 13; // twice the 4096 codes: short probes
    static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint16_t> m_codes;
};

} // namespace

namespace {

/// The LZW coder of both forms of appendLzwImageData: with `either` null every pixel is its index.
void writeLzw(QByteArray& out, const std::uint8_t* indices, const std::uint8_t* either, int other,
              std::size_t count, int minimumCodeSize) {
    out.append(static_cast<char>(minimumCodeSize));
    CodeWriter writer(out);
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minimumCodeSize + 1;
    // The code given to the newest string; a decoder, one string behind, widens its codes
    // at the same moment.
    int lastCode = endCode;
    StringTable table;
    writer.put(clearCode, codeSize);
    if (count > 0) {
        int prefix = either != nullptr && either[0] != 0 ? other : indices[0];
        // Whether the pixel before was written as `other`.
        bool tookOther = prefix == other;
        for (std::size_t i = 1; i < count; ++i) {
            int next = indices[i];
            std::uint32_t key = (std::uint32_t(prefix) << 8) | std::uint32_t(next);
            std::size_t slot = table.slotOf(key);
            if (table.holds(slot)) {
                prefix = table.code(slot);
                tookOther = next == other;
                continue;
            }
            if (either != nullptr && either[i] != 0) {
                const std::uint32_t otherKey = (std::uint32_t(prefix) << 8) | std::uint32_t(other);
                const std::size_t otherSlot = table.slotOf(otherKey);
                if (table.holds(otherSlot)) {
                    prefix = table.code(otherSlot);
                    tookOther = true;
                    continue;
                }
                if (tookOther) { // a run of the other index goes on
                    next = other;
                    key = otherKey;
                    slot = otherSlot;
                }
            } else {
                tookOther = next == other;
            }
            writer.put(prefix, codeSize);
            table.put(slot, key, ++lastCode);
            if (lastCode >= (1 << codeSize) && codeSize < kMaxCodeBits) {
                ++codeSize;
            }
            if (lastCode == kCodeLimit - 1) {
                writer.put(clearCode, codeSize);
                table.clear();
                codeSize = minimumCodeSize + 1;
                lastCode = endCode;
            }
            prefix = next;
        }
        writer.put(prefix, codeSize);
        // The decoder adds a string for that last code and may widen before the end code.
        if (lastCode + 1 >= (1 << codeSize) && codeSize < kMaxCodeBits) {
            ++codeSize;
        }
    }
    writer.put(endCode, codeSize);
    writer.finish();
}

/// How many pixels from `at` the longest string the table holds covers; the codes of its
/// prefixes go to `codes` when given (codes[l - 1] for the first l pixels).
std::size_t matchLength(const StringTable& table, const std::uint8_t* indices, std::size_t at,
                        std::size_t count, std::vector<int>* codes) {
    int code = indices[at];
    if (codes != nullptr) {
        codes->clear();
        codes->push_back(code);
    }
    std::size_t length = 1;
    while (at + length < count) {
        const std::size_t slot = table.slotOf((std::uint32_t(code) << 8) | indices[at + length]);
        if (!table.holds(slot)) {
            break;
        }
        code = table.code(slot);
        ++length;
        if (codes != nullptr) {
            codes->push_back(code);
        }
    }
    return length;
}

/// The LZW coder that may end a string short of the longest the table holds, when the string
/// after it then reaches more than `slack` pixels further.
void writeLzwLookingAhead(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                          int minimumCodeSize, std::size_t slack) {
    out.append(static_cast<char>(minimumCodeSize));
    CodeWriter writer(out);
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minimumCodeSize + 1;
    int lastCode = endCode;
    StringTable table;
    writer.put(clearCode, codeSize);
    std::vector<int> codes;
    std::size_t at = 0;
    while (at < count) {
        const std::size_t longest = matchLength(table, indices, at, count, &codes);
        std::size_t take = longest;
        // How far the string after one of the first l pixels reaches: the longest the table
        // holds, or the string of those l pixels and one more, which is added before it.
        const auto reachAfter = [&](std::size_t l) {
            const std::size_t next = matchLength(table, indices, at + l, count, nullptr);
            if (next > l || at + 2 * l >= count ||
                !std::equal(indices + at, indices + at + l + 1, indices + at + l)) {
                return l + next;
            }
            return l + l + 1;
        };
        if (at + longest < count) {
            std::size_t reach = reachAfter(longest);
            // Strings much shorter than the longest seldom pay, and long strings would make
            // this quadratic.
            const std::size_t shortest = longest > kLookBack ? longest - kLookBack : 1;
            for (std::size_t l = longest - 1; l >= shortest; --l) {
                const std::size_t r = reachAfter(l);
                if (r > reach + slack) {
                    reach = r;
                    take = l;
                }
            }
        }
        writer.put(codes[take - 1], codeSize);
        at += take;
        if (at == count) {
            break;
        }
        // The decoder adds this string and the first pixel of the next.
        const std::uint32_t key = (std::uint32_t(codes[take - 1]) << 8) | indices[at];
        const std::size_t slot = table.slotOf(key);
        if (!table.holds(slot)) {
            table.put(slot, key, ++lastCode);
        } else {
            ++lastCode; // the decoder adds it again under a new code
        }
        if (lastCode >= (1 << codeSize) && codeSize < kMaxCodeBits) {
            ++codeSize;
        }
        if (lastCode == kCodeLimit - 1) {
            writer.put(clearCode, codeSize);
            table.clear();
            codeSize = minimumCodeSize + 1;
            lastCode = endCode;
        }
    }
    if (count > 0 && lastCode + 1 >= (1 << codeSize) && codeSize < kMaxCodeBits) {
        ++codeSize;
    }
    writer.put(endCode, codeSize);
    writer.finish();
}

} // namespace

void appendLzwImageData(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                        int minimumCodeSize) {
    QByteArray greedy;
    writeLzw(greedy, indices, nullptr, 0, count, minimumCodeSize);
    if (!appendLookingAheadLzwImageData(out, indices, count, minimumCodeSize, greedy.size())) {
        out.append(greedy);
    }
}

bool appendLookingAheadLzwImageData(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                                    int minimumCodeSize, qsizetype greedySize) {
    // Greedy strings suit long runs, looking ahead suits the rest, and how eagerly to look ahead
    // depends on the picture: pictures of runs gain much by looking ahead only for a clear
    // gain, the others most by looking ahead at every gain. The shortest is kept.
    QByteArray best;
    for (const std::size_t slack : {1, 0}) {
        QByteArray ahead;
        writeLzwLookingAhead(ahead, indices, count, minimumCodeSize, slack);
        if (ahead.size() < (best.isEmpty() ? greedySize : best.size())) {
            best = std::move(ahead);
        }
        if (slack == 1 && !best.isEmpty() && best.size() < greedySize - greedySize / 50) {
            break; // a picture of runs
        }
    }
    out.append(best);
    return !best.isEmpty();
}

void appendGreedyLzwImageData(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                              int minimumCodeSize) {
    writeLzw(out, indices, nullptr, 0, count, minimumCodeSize);
}

void appendLzwImageData(QByteArray& out, const std::uint8_t* indices, const std::uint8_t* either,
                        int other, std::size_t count, int minimumCodeSize) {
    // `other` may lie above every index of the pixels.
    minimumCodeSize = std::max(minimumCodeSize, gifTableBits(std::size_t(other) + 1));
    writeLzw(out, indices, either, other, count, minimumCodeSize);
}

int gifTableBits(std::size_t colours) {
    int bits = 1;
    while ((std::size_t(1) << bits) < colours) {
        ++bits;
    }
    return bits;
}

namespace {

void putWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void putColourTable(QByteArray& out, const std::vector<Rgb>& palette, int bits) {
    for (int i = 0; i < (1 << bits); ++i) {
        const Rgb c = size_t(i) < palette.size() ? palette[size_t(i)] : Rgb{};
        out.append(static_cast<char>(c.r));
        out.append(static_cast<char>(c.g));
        out.append(static_cast<char>(c.b));
    }
}

} // namespace

QByteArray gifHead(int width, int height, bool looped, const std::vector<Rgb>& globalPalette) {
    QByteArray out("GIF89a", 6);
    putWord(out, width);
    putWord(out, height);
    // 8 bits of colour resolution, the global colour table if any, background 0, no aspect
    // ratio.
    const int bits = gifTableBits(globalPalette.size());
    out.append(static_cast<char>(globalPalette.empty() ? 0x70 : 0xf0 | (bits - 1)));
    out.append('\0');
    out.append('\0');
    if (!globalPalette.empty()) {
        putColourTable(out, globalPalette, bits);
    }
    if (looped) {
        // Application extension NETSCAPE2.0: sub-block 1 with loop count 0.
        static const char kLoop[] = "\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00";
        out.append(kLoop, sizeof(kLoop) - 1);
    }
    return out;
}

QByteArray gifImageHead(const GifImagePlacement& at, const std::vector<Rgb>& palette) {
    QByteArray out;
    // Graphic control extension: disposal, transparency and delay.
    const bool transparent = at.transparentIndex >= 0;
    out.append("\x21\xf9\x04", 3);
    out.append(static_cast<char>((static_cast<int>(at.disposal) << 2) | (transparent ? 1 : 0)));
    putWord(out, std::clamp(at.delay, 0, 65535));
    out.append(static_cast<char>(transparent ? at.transparentIndex : 0));
    out.append('\0');
    // Image descriptor, with a local colour table or none, not interlaced.
    out.append(static_cast<char>(0x2c));
    putWord(out, at.left);
    putWord(out, at.top);
    putWord(out, at.width);
    putWord(out, at.height);
    if (palette.empty()) {
        out.append('\0');
    } else {
        const int bits = gifTableBits(palette.size());
        out.append(static_cast<char>(0x80 | (bits - 1)));
        putColourTable(out, palette, bits);
    }
    return out;
}

QByteArray gifImage(const GifImagePlacement& at, const std::vector<Rgb>& palette,
                    const std::uint8_t* indices) {
    QByteArray out = gifImageHead(at, palette);
    out.reserve(out.size() + at.width * at.height / 2);
    appendLzwImageData(out, indices, std::size_t(at.width) * std::size_t(at.height),
                       std::max(2, gifTableBits(palette.size())));
    return out;
}

QByteArray gifFrame(int width, int height, const std::vector<Rgb>& palette,
                    const std::uint8_t* indices, int delay) {
    GifImagePlacement at;
    at.width = width;
    at.height = height;
    at.delay = delay;
    return gifImage(at, palette, indices);
}

} // namespace tavrel
