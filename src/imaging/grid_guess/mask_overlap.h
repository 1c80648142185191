#pragma once

#include <cstdint>
#include <cstring>

namespace tavrel {

/// Adds the pixels set in both and in either of two runs of mask bytes (each 0 or 1), eight at a
/// time: bytes of 0 or 1 add up without carrying, so the top byte of a word times 0x0101...01
/// is the sum of its bytes.
inline void countOverlap(const std::uint8_t* a, const std::uint8_t* b, int length,
                         std::int64_t& both, std::int64_t& either) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, a + i, sizeof wa);
        std::memcpy(&wb, b + i, sizeof wb);
        both += static_cast<std::int64_t>(((wa & wb) * kOnes) >> 56);
        either += static_cast<std::int64_t>(((wa | wb) * kOnes) >> 56);
    }
    for (; i < length; ++i) {
        both += a[i] & b[i];
        either += a[i] | b[i];
    }
}

} // namespace tavrel
