/*
 * Finds the palette colour nearest to a wanted colour by comparing it with every colour of the
 * palette. The constructor lays the palette out in blocks of sixteen 16-bit channel values, and
 * nearest() runs either the AVX-512 scan or the AVX2 scan, as fixed at construction, or a plain
 * loop in builds without those instructions. Each candidate becomes one unsigned key, squared
 * distance shifted left by eight with the index in the low byte, so the smallest key picks both
 * the nearest colour and the lowest index among ties.
 */
#include "imaging/palette_scan.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAVREL_PALETTE_SCAN_AVX2 1
#include <immintrin.h>
#endif

namespace tavrel {

#ifdef TAVREL_PALETTE_SCAN_AVX2

// Asked of the running processor, not of the build flags, because the scans below are compiled for
// AVX2 through target attributes only.
bool PaletteScan::available() {
    return __builtin_cpu_supports("avx2");
}

namespace {

// Forced inlining with the same target lets keysOf compile into smallestKey's AVX2 body.
#define TAVREL_AVX2 __attribute__((target("avx2"), always_inline)) inline

/// Eight colours' squared distances and indices in one number each (distance << 8 | index):
/// the smallest number is the nearest colour and, of equally near ones, the lowest index. The
/// excluded index gets the largest number.
TAVREL_AVX2 __m256i keysOf(const std::int16_t* redGreen, const std::int16_t* blue,
                           const std::uint32_t* index, __m256i wantedRedGreen, __m256i wantedBlue,
                           __m256i excluded) {
    const __m256i rg = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(redGreen));
    const __m256i bz = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue));
    // madd_epi16 multiplies the 16-bit pairs and adds each pair, giving dr²+dg² and db²+0² per
    // 32-bit lane; the largest distance, 3 × 255² = 195075, fits in 24 bits, so shifting it by
    // eight cannot overflow.
    const __m256i drg = _mm256_sub_epi16(rg, wantedRedGreen);
    const __m256i db = _mm256_sub_epi16(bz, wantedBlue);
    const __m256i distance =
        _mm256_add_epi32(_mm256_madd_epi16(drg, drg), _mm256_madd_epi16(db, db));
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
    // The comparison yields all ones in the excluded lane, and the OR turns that key into
    // 0xFFFFFFFF. Padding copies share the last colour's index, so they are excluded with it.
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(distance, 8), at),
                           _mm256_cmpeq_epi32(at, excluded));
}

__attribute__((target("avx2"))) std::uint32_t smallestKey(const std::int16_t* redGreen,
                                                          const std::int16_t* blue,
                                                          const std::uint32_t* index, size_t count,
                                                          int r, int g, int b, int excludedIndex) {
    // Each 32-bit lane holds red in its low half and green in its high half, matching the stored
    // pairs; blue alone matches the stored pairs of blue and zero.
    const __m256i wantedRedGreen =
        _mm256_set1_epi32(int(std::uint32_t(g) << 16 | std::uint32_t(r)));
    const __m256i wantedBlue = _mm256_set1_epi32(b);
    const __m256i excluded = _mm256_set1_epi32(excludedIndex);
    // count is a whole number of blocks of sixteen; two running minima of eight, so
    // consecutive steps do not wait for each other.
    __m256i best = _mm256_set1_epi32(-1);
    __m256i other = best;
    // Both arrays hold two 16-bit values per colour, so the second block of eight starts sixteen
    // values further on.
    for (size_t i = 0; i < count; i += 16) {
        best = _mm256_min_epu32(best, keysOf(redGreen + 2 * i, blue + 2 * i, index + i,
                                             wantedRedGreen, wantedBlue, excluded));
        other =
            _mm256_min_epu32(other, keysOf(redGreen + 2 * i + 16, blue + 2 * i + 16, index + i + 8,
                                           wantedRedGreen, wantedBlue, excluded));
    }
    best = _mm256_min_epu32(best, other);
    // Halved three times, eight lanes to four, two and one, leaving the minimum in lane 0.
    __m128i half = _mm_min_epu32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    half = _mm_min_epu32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
    half = _mm_min_epu32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
    return std::uint32_t(_mm_cvtsi128_si32(half));
}

#undef TAVREL_AVX2

// GCC 12's AVX-512 header fills "undefined" vectors from themselves, which its own
// uninitialised-variable warning then reports at every use (fixed in GCC 13).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"

/// The same, sixteen colours at a time.
__attribute__((target("avx512f,avx512bw"))) std::uint32_t
smallestKey512(const std::int16_t* redGreen, const std::int16_t* blue, const std::uint32_t* index,
               size_t count, int r, int g, int b, int excludedIndex) {
    const __m512i wantedRedGreen =
        _mm512_set1_epi32(int(std::uint32_t(g) << 16 | std::uint32_t(r)));
    const __m512i wantedBlue = _mm512_set1_epi32(b);
    const __m512i excluded = _mm512_set1_epi32(excludedIndex);
    const __m512i largest = _mm512_set1_epi32(-1);
    __m512i best = largest;
    for (size_t i = 0; i < count; i += 16) {
        // Sixteen colours fill one 512-bit load of 32 16-bit values.
        const __m512i rg = _mm512_loadu_si512(redGreen + 2 * i);
        const __m512i bz = _mm512_loadu_si512(blue + 2 * i);
        const __m512i drg = _mm512_sub_epi16(rg, wantedRedGreen);
        const __m512i db = _mm512_sub_epi16(bz, wantedBlue);
        const __m512i distance =
            _mm512_add_epi32(_mm512_madd_epi16(drg, drg), _mm512_madd_epi16(db, db));
        const __m512i at = _mm512_loadu_si512(index + i);
        const __m512i keys =
            _mm512_mask_mov_epi32(_mm512_or_si512(_mm512_slli_epi32(distance, 8), at),
                                  _mm512_cmpeq_epi32_mask(at, excluded), largest);
        best = _mm512_min_epu32(best, keys);
    }
    // Folded onto itself until every lane holds the smallest.
    best = _mm512_min_epu32(best, _mm512_shuffle_i64x2(best, best, _MM_SHUFFLE(1, 0, 3, 2)));
    best = _mm512_min_epu32(best, _mm512_shuffle_i64x2(best, best, _MM_SHUFFLE(2, 3, 0, 1)));
    best = _mm512_min_epu32(best, _mm512_shuffle_epi32(best, _MM_PERM_BADC));
    best = _mm512_min_epu32(best, _mm512_shuffle_epi32(best, _MM_PERM_CDAB));
    alignas(64) std::uint32_t lanes[16];
    _mm512_store_si512(lanes, best);
    return lanes[0];
}

#pragma GCC diagnostic pop

/// Which of the scans this processor runs: 2 for sixteen colours at a time, 1 for eight.
int widestScan() {
    // Worked out once, on first use.
    static const int widest =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? 2 : 1;
    return widest;
}

} // namespace

int PaletteScan::nearest(int r, int g, int b, int excluded) const {
    const std::uint32_t key = m_sixteen
                                  ? smallestKey512(m_redGreen.data(), m_blue.data(), m_index.data(),
                                                   m_index.size(), r, g, b, excluded)
                                  : smallestKey(m_redGreen.data(), m_blue.data(), m_index.data(),
                                                m_index.size(), r, g, b, excluded);
    // The low byte of the key is the palette index.
    return int(key & 0xFFu);
}

#else

bool PaletteScan::available() {
    return false;
}

namespace {
int widestScan() {
    return 0;
}
} // namespace

// The same keys as the vector scans, so the answer and the tie rule do not change.
int PaletteScan::nearest(int r, int g, int b, int excluded) const {
    std::uint32_t best = ~0u;
    for (size_t i = 0; i < m_index.size(); ++i) {
        if (int(m_index[i]) == excluded) {
            continue;
        }
        const int dr = m_redGreen[2 * i] - r, dg = m_redGreen[2 * i + 1] - g,
                  db = m_blue[2 * i] - b;
        best = std::min(best, std::uint32_t(dr * dr + dg * dg + db * db) << 8 | m_index[i]);
    }
    return int(best & 0xFFu);
}

#endif

PaletteScan::PaletteScan(const std::vector<Rgb>& palette, Width width) {
    // Rounded up to whole blocks of sixteen, for example 100 colours to 112; the palette must not
    // be empty, since padding copies its last colour.
    const size_t padded = (palette.size() + 15) / 16 * 16;
    m_redGreen.reserve(padded * 2);
    m_blue.reserve(padded * 2);
    m_index.reserve(padded);
    for (size_t i = 0; i < padded; ++i) {
        const size_t from = i < palette.size() ? i : palette.size() - 1;
        const Rgb& c = palette[from];
        m_redGreen.insert(m_redGreen.end(), {std::int16_t(c.r), std::int16_t(c.g)});
        m_blue.insert(m_blue.end(), {std::int16_t(c.b), std::int16_t(0)});
        m_index.push_back(std::uint32_t(from));
    }
    // Sixteen-wide only when asked for and the processor has both AVX-512F and AVX-512BW.
    m_sixteen = width == Width::Widest && widestScan() == 2;
}

} // namespace tavrel
