#include "imaging/gif_blocks.h"

#include "imaging/huge_pages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>

namespace tavrel {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kCodeLimit = 1 << kMaxCodeBits;
/// How many greedy coders run side by side at most: each waits on its own table lookups, so a
/// few together keep the processor busy.
constexpr std::size_t kTablesTogether = 4;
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

/// The string tables of one thread's coders: kTablesTogether of each kind, side by side in
/// one block of huge pages that lives on with the thread, so that coding touches one fresh page
/// per thread rather than hundreds.
class ThreadTables {
public:
    static constexpr std::size_t kFlatBytes = std::size_t(kCodeLimit) << (5 + 1);
    static constexpr std::size_t kHashedSlots = std::size_t(1) << 13;
    static constexpr std::size_t kHashedBytes = kHashedSlots * 8;

    static std::uint16_t* flat(std::size_t store) {
        return reinterpret_cast<std::uint16_t*>(block() + store * kFlatBytes);
    }
    static std::uint8_t* hashed(std::size_t store) {
        return block() + kTablesTogether * kFlatBytes + store * kHashedBytes;
    }

private:
    static constexpr std::size_t kBytes = kTablesTogether * (kFlatBytes + kHashedBytes);

    struct Block {
        std::uint8_t* data = nullptr;
        ~Block() { unmapHugePages(data, hugePagesLength(kBytes)); }
    };
    static std::uint8_t* block() {
        thread_local Block kept;
        if (kept.data == nullptr) {
            kept.data = mapHugePages(kBytes);
            if (kept.data == nullptr) {
                throw std::bad_alloc();
            }
        }
        return kept.data;
    }
};

/// The string table of the encoder for alphabets of up to 2^kFlatSymbolBits indices: the code
/// of each (prefix code, next index) at prefix * alphabet + index, 0 for none, so that a lookup
/// is one load. A code's row is emptied when the code is made, so a clear empties only the
/// rows of the single indices, and only the pages of rows in use are ever touched.
class FlatStringTable {
public:
    static constexpr int kFlatSymbolBits = 5;

    FlatStringTable(int symbolBits, std::size_t store, std::size_t /*count*/)
        : m_bits(symbolBits), m_next(ThreadTables::flat(store)) {
        clear();
    }

    void clear() { std::fill_n(m_next, std::size_t(1) << (2 * m_bits), std::uint16_t(0)); }
    int find(int prefix, int index) const {
        return m_next[(std::size_t(prefix) << m_bits) | std::size_t(index)];
    }
    void add(int prefix, int index, int code) {
        m_next[(std::size_t(prefix) << m_bits) | std::size_t(index)] =
            static_cast<std::uint16_t>(code);
        std::fill_n(m_next + (std::size_t(code) << m_bits), std::size_t(1) << m_bits,
                    std::uint16_t(0));
    }

private:
    int m_bits;
    std::uint16_t* m_next;
};

/// The string table of the encoder for larger alphabets: code of (prefix code, next index) by
/// open addressing, 0 for none, with at least twice as many slots as the codes `count` pixels
/// can make, so that probes stay short and a clear stays small.
class HashedStringTable {
public:
    HashedStringTable(int /*symbolBits*/, std::size_t store, std::size_t count)
        : m_slots(reinterpret_cast<Slot*>(ThreadTables::hashed(store))) {
        const std::size_t codes = std::min<std::size_t>(count + 1, kCodeLimit);
        m_slotBits = std::clamp(int(std::bit_width(2 * codes - 1)), 6, kMostSlotBits);
        clear();
    }

    void clear() { std::fill_n(m_slots, std::size_t(1) << m_slotBits, Slot{}); }
    int find(int prefix, int index) const { return m_slots[slotOf(keyOf(prefix, index))].code; }
    void add(int prefix, int index, int code) {
        const std::uint32_t key = keyOf(prefix, index);
        Slot& slot = m_slots[slotOf(key)];
        slot.key = key;
        slot.code = static_cast<std::uint16_t>(code);
    }

private:
    struct Slot {
        std::uint32_t key = kEmpty;
        std::uint16_t code = 0;
    };
    static_assert(sizeof(Slot) == 8);
    static constexpr int kMostSlotBits = 13; // twice the 4096 codes
    static_assert((std::size_t(1) << kMostSlotBits) == ThreadTables::kHashedSlots);
    static constexpr std::uint32_t kEmpty = 0xffffffffu;

    static std::uint32_t keyOf(int prefix, int index) {
        return (std::uint32_t(prefix) << 8) | std::uint32_t(index);
    }
    /// The slot of the key: where its code is, or where it goes.
    std::size_t slotOf(std::uint32_t key) const {
        const std::size_t mask = (std::size_t(1) << m_slotBits) - 1;
        std::size_t slot = (key * 2654435761u) >> (32 - m_slotBits);
        while (m_slots[slot].key != kEmpty && m_slots[slot].key != key) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }
    Slot* m_slots;
    int m_slotBits = kMostSlotBits;
};

} // namespace

namespace {

/// The greedy LZW coder of both forms of appendLzwImageData, one pixel at a time: with
/// `either` null every pixel is its index.
template <class Table> class GreedyCoder {
public:
    GreedyCoder(const GreedyLzwJob& job, std::size_t store, std::size_t count)
        : m_writer(started(*job.out, job.minimumCodeSize)), m_indices(job.indices),
          m_either(job.either), m_other(job.other), m_minimumCodeSize(job.minimumCodeSize),
          m_clearCode(1 << job.minimumCodeSize), m_codeSize(job.minimumCodeSize + 1),
          m_lastCode(m_clearCode + 1), m_table(job.minimumCodeSize, store, count) {
        m_writer.put(m_clearCode, m_codeSize);
    }

    void first() {
        m_prefix = m_either != nullptr && m_either[0] != 0 ? m_other : m_indices[0];
        m_tookOther = m_prefix == m_other;
    }

    void step(std::size_t i) {
        int next = m_indices[i];
        if (const int code = m_table.find(m_prefix, next); code != 0) {
            m_prefix = code;
            m_tookOther = next == m_other;
            return;
        }
        if (m_either != nullptr && m_either[i] != 0) {
            if (const int code = m_table.find(m_prefix, m_other); code != 0) {
                m_prefix = code;
                m_tookOther = true;
                return;
            }
            if (m_tookOther) { // a run of the other index goes on
                next = m_other;
            }
        } else {
            m_tookOther = next == m_other;
        }
        m_writer.put(m_prefix, m_codeSize);
        m_table.add(m_prefix, next, ++m_lastCode);
        if (m_lastCode >= (1 << m_codeSize) && m_codeSize < kMaxCodeBits) {
            ++m_codeSize;
        }
        if (m_lastCode == kCodeLimit - 1) {
            m_writer.put(m_clearCode, m_codeSize);
            m_table.clear();
            m_codeSize = m_minimumCodeSize + 1;
            m_lastCode = m_clearCode + 1;
        }
        m_prefix = next;
    }

    /// count: of all the pixels coded.
    void finish(std::size_t count) {
        if (count > 0) {
            m_writer.put(m_prefix, m_codeSize);
            // The decoder adds a string for that last code and may widen before the end code.
            if (m_lastCode + 1 >= (1 << m_codeSize) && m_codeSize < kMaxCodeBits) {
                ++m_codeSize;
            }
        }
        m_writer.put(m_clearCode + 1, m_codeSize);
        m_writer.finish();
    }

private:
    static QByteArray& started(QByteArray& out, int minimumCodeSize) {
        out.append(static_cast<char>(minimumCodeSize));
        return out;
    }

    CodeWriter m_writer;
    const std::uint8_t* m_indices;
    const std::uint8_t* m_either;
    int m_other;
    int m_minimumCodeSize;
    int m_clearCode;
    int m_codeSize;
    /// The code given to the newest string; a decoder, one string behind, widens its codes
    /// at the same moment.
    int m_lastCode;
    Table m_table;
    int m_prefix = 0;
    /// Whether the pixel before was written as `other`.
    bool m_tookOther = false;
};

/// Up to kTablesTogether greedy codings of the same alphabet size class, side by side.
template <class Table>
void writeGreedyTogether(const GreedyLzwJob* jobs, std::size_t jobCount, std::size_t count) {
    std::vector<GreedyCoder<Table>> coders;
    coders.reserve(jobCount);
    for (std::size_t j = 0; j < jobCount; ++j) {
        coders.emplace_back(jobs[j], j, count);
    }
    if (count > 0) {
        for (GreedyCoder<Table>& coder : coders) {
            coder.first();
        }
        for (std::size_t i = 1; i < count; ++i) {
            for (GreedyCoder<Table>& coder : coders) {
                coder.step(i);
            }
        }
    }
    for (GreedyCoder<Table>& coder : coders) {
        coder.finish(count);
    }
}

/// How many pixels from `at` the longest string the table holds covers; the codes of its
/// prefixes go to `codes` when given (codes[l - 1] for the first l pixels).
template <class Table>
std::size_t matchLength(const Table& table, const std::uint8_t* indices, std::size_t at,
                        std::size_t count, std::vector<int>* codes) {
    int code = indices[at];
    if (codes != nullptr) {
        codes->clear();
        codes->push_back(code);
    }
    std::size_t length = 1;
    while (at + length < count) {
        const int longer = table.find(code, indices[at + length]);
        if (longer == 0) {
            break;
        }
        code = longer;
        ++length;
        if (codes != nullptr) {
            codes->push_back(code);
        }
    }
    return length;
}

/// The LZW coder that may end a string short of the longest the table holds, when the string
/// after it then reaches more than `slack` pixels further.
template <class Table>
void writeLzwLookingAhead(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                          int minimumCodeSize, std::size_t slack) {
    out.append(static_cast<char>(minimumCodeSize));
    CodeWriter writer(out);
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minimumCodeSize + 1;
    int lastCode = endCode;
    Table table(minimumCodeSize, 0, count);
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
        // The decoder adds this string and the first pixel of the next; when the table holds
        // it already, the decoder's copy takes a code no string uses.
        ++lastCode;
        if (table.find(codes[take - 1], indices[at]) == 0) {
            table.add(codes[take - 1], indices[at], lastCode);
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

/// The coders with the string table that suits the alphabet.
void writeGreedy(std::vector<GreedyLzwJob> jobs, std::size_t count) {
    for (GreedyLzwJob& job : jobs) {
        if (job.either != nullptr) {
            // `other` may lie above every index of the pixels.
            job.minimumCodeSize =
                std::max(job.minimumCodeSize, gifTableBits(std::size_t(job.other) + 1));
        }
    }
    const auto flat = [](const GreedyLzwJob& job) {
        return job.minimumCodeSize <= FlatStringTable::kFlatSymbolBits;
    };
    // Jobs of one table kind run together, in groups of at most kTablesTogether; each writes
    // only its own output.
    const auto split = std::stable_partition(jobs.begin(), jobs.end(), flat);
    const auto runGroups = [count](auto from, auto to, auto run) {
        while (from != to) {
            const std::size_t group =
                std::min<std::size_t>(kTablesTogether, static_cast<std::size_t>(to - from));
            run(&*from, group, count);
            from += static_cast<std::ptrdiff_t>(group);
        }
    };
    runGroups(jobs.begin(), split, writeGreedyTogether<FlatStringTable>);
    runGroups(split, jobs.end(), writeGreedyTogether<HashedStringTable>);
}

void writeLzw(QByteArray& out, const std::uint8_t* indices, std::size_t count,
              int minimumCodeSize) {
    writeGreedy({GreedyLzwJob{indices, nullptr, 0, minimumCodeSize, &out}}, count);
}

void writeLzwLookingAhead(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                          int minimumCodeSize, std::size_t slack) {
    if (minimumCodeSize <= FlatStringTable::kFlatSymbolBits) {
        writeLzwLookingAhead<FlatStringTable>(out, indices, count, minimumCodeSize, slack);
    } else {
        writeLzwLookingAhead<HashedStringTable>(out, indices, count, minimumCodeSize, slack);
    }
}

} // namespace

void appendLzwImageData(QByteArray& out, const std::uint8_t* indices, std::size_t count,
                        int minimumCodeSize) {
    QByteArray greedy;
    writeLzw(greedy, indices, count, minimumCodeSize);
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

void appendGreedyLzwImageData(const std::vector<GreedyLzwJob>& jobs, std::size_t count) {
    writeGreedy(jobs, count);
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
