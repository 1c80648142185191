#include "imaging/palette_scan.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAVREL_PALETTE_SCAN_AVX2 1
#include <immintrin.h>
#endif

namespace tavrel {

PaletteScan::PaletteScan(const std::vector<Rgb>& palette) {
    const size_t padded = (palette.size() + 7) / 8 * 8;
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
}

#ifdef TAVREL_PALETTE_SCAN_AVX2

bool PaletteScan::available() {
    return __builtin_cpu_supports("avx2");
}

namespace {

#define TAVREL_AVX2 __attribute__((target("avx2"), always_inline)) inline

/// Eight colours' squared distances and indices in one number each (distance << 8 | index):
/// the smallest number is the nearest colour and, of equally near ones, the lowest index. The
/// excluded index gets the largest number.
TAVREL_AVX2 __m256i keysOf(const std::int16_t* redGreen, const std::int16_t* blue,
                           const std::uint32_t* index, __m256i wantedRedGreen, __m256i wantedBlue,
                           __m256i excluded) {
    const __m256i rg = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(redGreen));
    const __m256i bz = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue));
    const __m256i drg = _mm256_sub_epi16(rg, wantedRedGreen);
    const __m256i db = _mm256_sub_epi16(bz, wantedBlue);
    const __m256i distance =
        _mm256_add_epi32(_mm256_madd_epi16(drg, drg), _mm256_madd_epi16(db, db));
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(distance, 8), at),
                           _mm256_cmpeq_epi32(at, excluded));
}

__attribute__((target("avx2"))) std::uint32_t smallestKey(const std::int16_t* redGreen,
                                                          const std::int16_t* blue,
                                                          const std::uint32_t* index, size_t count,
                                                          int r, int g, int b, int excludedIndex) {
    const __m256i wantedRedGreen =
        _mm256_set1_epi32(int(std::uint32_t(g) << 16 | std::uint32_t(r)));
    const __m256i wantedBlue = _mm256_set1_epi32(b);
    const __m256i excluded = _mm256_set1_epi32(excludedIndex);
    // Two running minima, so consecutive blocks do not wait for each other.
    __m256i best = _mm256_set1_epi32(-1);
    __m256i other = best;
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        best = _mm256_min_epu32(best, keysOf(redGreen + 2 * i, blue + 2 * i, index + i,
                                             wantedRedGreen, wantedBlue, excluded));
        other =
            _mm256_min_epu32(other, keysOf(redGreen + 2 * i + 16, blue + 2 * i + 16, index + i + 8,
                                           wantedRedGreen, wantedBlue, excluded));
    }
    if (i < count) {
        best = _mm256_min_epu32(best, keysOf(redGreen + 2 * i, blue + 2 * i, index + i,
                                             wantedRedGreen, wantedBlue, excluded));
    }
    best = _mm256_min_epu32(best, other);
    __m128i half = _mm_min_epu32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    half = _mm_min_epu32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
    half = _mm_min_epu32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
    return std::uint32_t(_mm_cvtsi128_si32(half));
}

#undef TAVREL_AVX2

} // namespace

int PaletteScan::nearest(int r, int g, int b, int excluded) const {
    return int(smallestKey(m_redGreen.data(), m_blue.data(), m_index.data(), m_index.size(), r, g,
                           b, excluded) &
               0xFFu);
}

#else

bool PaletteScan::available() {
    return false;
}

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

} // namespace tavrel
