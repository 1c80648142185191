#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

/// The size of a huge page, in bytes.
inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

/// At least `bytes` bytes of fresh memory (a whole number of huge pages) at a huge-page
/// boundary, asked to be backed by huge pages: each fresh page costs the system a fault on first
/// touch, and a huge page holds 512 small ones. Not zeroed until touched; null when no memory
/// is left. Where huge pages are off the memory works in small pages as any other. Given back
/// with unmapHugePages(data, hugePagesLength(bytes)).
std::uint8_t* mapHugePages(std::size_t bytes);

/// The length mapHugePages maps for `bytes` bytes: bytes rounded up to whole huge pages.
std::size_t hugePagesLength(std::size_t bytes);

void unmapHugePages(std::uint8_t* data, std::size_t length);

} // namespace tavrel
