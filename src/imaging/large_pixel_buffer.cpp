#include "imaging/large_pixel_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace tavrel {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
/// From this size on a buffer is mapped in huge pages: faulting in a few hundred small pages
/// costs more than clearing a whole huge page.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;

struct Mapping {
    void* at;
    std::size_t length;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->at, mapping->length);
    delete mapping;
}

void release(void* info) {
    std::free(info);
}

/// `length` bytes (a multiple of kHugePage) at a huge-page boundary, asked to be backed by huge
/// pages; null when no memory is left.
std::uint8_t* mapAligned(std::size_t length) {
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start) {
        ::munmap(raw, aligned - start);
    }
    if (const std::size_t after = kHugePage - (aligned - start); after > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + length), after);
    }
    auto* data = reinterpret_cast<std::uint8_t*>(aligned);
    // Only a request: where huge pages are off, the buffer works in small pages as any other.
    ::madvise(data, length, MADV_HUGEPAGE);
    return data;
}

} // namespace

LargePixelBuffer::LargePixelBuffer(std::size_t bytes) {
    if (bytes >= kMappedFrom) {
        const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (length >= bytes) {
            m_data = mapAligned(length);
            m_mapped = m_data != nullptr ? length : 0;
        }
        return;
    }
    m_data = static_cast<std::uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
}

LargePixelBuffer::~LargePixelBuffer() {
    if (m_data == nullptr) {
        return;
    }
    if (m_mapped > 0) {
        ::munmap(m_data, m_mapped);
    } else {
        std::free(m_data);
    }
}

QImage LargePixelBuffer::intoImage(int width, int height, qsizetype bytesPerLine,
                                   QImage::Format format) {
    if (m_data == nullptr) {
        return {};
    }
    QImage image;
    if (m_mapped > 0) {
        auto* mapping = new Mapping{m_data, m_mapped};
        image = QImage(m_data, width, height, bytesPerLine, format, unmap, mapping);
        if (image.isNull()) {
            delete mapping;
            return {};
        }
    } else {
        image = QImage(m_data, width, height, bytesPerLine, format, release, m_data);
        if (image.isNull()) {
            return {};
        }
    }
    m_data = nullptr;
    m_mapped = 0;
    return image;
}

} // namespace tavrel
