/*
 * Hands out anonymous private memory aligned to a huge-page boundary and sized in whole huge
 * pages, by mapping one spare huge page and unmapping the slack on both sides.
 */
#include "imaging/huge_pages.h"

#include <sys/mman.h>

namespace tavrel {

std::size_t hugePagesLength(std::size_t bytes) {
    // Rounds up to whole huge pages: 3 MiB gives 4 MiB, and 0 gives 0.
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

std::uint8_t* mapHugePages(std::size_t bytes) {
    const std::size_t length = hugePagesLength(bytes);
    // A length smaller than the request means the rounding wrapped around.
    if (length < bytes || length == 0) {
        return nullptr;
    }
    // Mapped one huge page longer, then trimmed to a huge-page boundary at both ends.
    void* raw = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned =
        (start + kHugePageBytes - 1) & ~std::uintptr_t(kHugePageBytes - 1);
    if (aligned > start) {
        ::munmap(raw, aligned - start);
    }
    // What is left past the aligned block is never zero: when start was already aligned, the whole
    // spare huge page is unmapped here.
    if (const std::size_t after = kHugePageBytes - (aligned - start); after > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + length), after);
    }
    auto* data = reinterpret_cast<std::uint8_t*>(aligned);
    ::madvise(data, length, MADV_HUGEPAGE);
    return data;
}

void unmapHugePages(std::uint8_t* data, std::size_t length) {
    if (data != nullptr) {
        ::munmap(data, length);
    }
}

} // namespace tavrel
