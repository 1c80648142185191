/*
 * Returns the index of the first smallest value. On x86-64 GCC or Clang builds, a processor with
 * AVX2 found at run time gets a two-pass vector scan: find the minimum, then find where it first
 * occurs. Every other case uses std::min_element, which also returns the first of equal minima.
 */
#include "imaging/first_smallest.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAVREL_FIRST_SMALLEST_AVX2 1
#include <immintrin.h>
#endif

namespace tavrel {

namespace {

std::size_t firstSmallestOneByOne(const int* values, std::size_t count) {
    return static_cast<std::size_t>(std::min_element(values, values + count) - values);
}

#ifdef TAVREL_FIRST_SMALLEST_AVX2
/// The smallest found over eight lanes, then the first block of eight that holds it.
__attribute__((target("avx2"))) std::size_t firstSmallestAvx2(const int* values,
                                                              std::size_t count) {
    // whole is count rounded down to a multiple of eight; below eight values there is no full
    // vector, so the plain scan is used.
    const std::size_t whole = count / 8 * 8;
    if (whole == 0) {
        return firstSmallestOneByOne(values, count);
    }
    __m256i smallest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
    for (std::size_t i = 8; i < whole; i += 8) {
        smallest = _mm256_min_epi32(
            smallest, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i)));
    }
    // The eight lanes are folded to one minimum: the two 128-bit halves, then pairs of lanes, then
    // neighbours, leaving the least in lane 0.
    __m128i half =
        _mm_min_epi32(_mm256_castsi256_si128(smallest), _mm256_extracti128_si256(smallest, 1));
    half = _mm_min_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
    half = _mm_min_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
    int least = _mm_cvtsi128_si32(half);
    // The tail past the last full block is folded in, so least is the minimum of all count values.
    for (std::size_t i = whole; i < count; ++i) {
        least = std::min(least, values[i]);
    }
    const __m256i wanted = _mm256_set1_epi32(least);
    // The second pass looks for the first block holding the minimum. movemask sets one bit per
    // equal lane, and the lowest set bit (ctz) is the earliest position. If no block matches, the
    // minimum lies only in the tail.
    for (std::size_t i = 0; i < whole; i += 8) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i));
        const int equal =
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(block, wanted)));
        if (equal != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(equal)));
        }
    }
    return whole + firstSmallestOneByOne(values + whole, count - whole);
}
#endif

} // namespace

std::size_t firstSmallest(const int* values, std::size_t count) {
#ifdef TAVREL_FIRST_SMALLEST_AVX2
    // The AVX2 path needs both compile-time support and a run-time check, so the same binary runs
    // on processors without AVX2.
    if (__builtin_cpu_supports("avx2")) {
        return firstSmallestAvx2(values, count);
    }
#endif
    return firstSmallestOneByOne(values, count);
}

} // namespace tavrel
