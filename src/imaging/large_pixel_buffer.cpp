/*
 * Allocates picture memory from malloc for small sizes or from huge-page mappings for large ones,
 * then hands it to a QImage along with a cleanup function that matches how the memory was
 * obtained.
 */
#include "imaging/large_pixel_buffer.h"

#include "imaging/huge_pages.h"

#include <cstdlib>

namespace tavrel {

namespace {

/// From this size on a buffer is mapped in huge pages: faulting in a few hundred small pages
/// costs more than clearing a whole huge page.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;

// Heap-held address and length of a mapping, passed to the image's cleanup, which deletes it after
// unmapping.
struct Mapping {
    std::uint8_t* at;
    std::size_t length;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    unmapHugePages(mapping->at, mapping->length);
    delete mapping;
}

void release(void* info) {
    std::free(info);
}

} // namespace

LargePixelBuffer::LargePixelBuffer(std::size_t bytes) {
    if (bytes >= kMappedFrom) {
        m_data = mapHugePages(bytes);
        m_mapped = m_data != nullptr ? hugePagesLength(bytes) : 0;
        return;
    }
    // One byte for a zero request, so a buffer of zero bytes is not reported empty.
    m_data = static_cast<std::uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
}

LargePixelBuffer::~LargePixelBuffer() {
    if (m_mapped > 0) {
        unmapHugePages(m_data, m_mapped);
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
    // The image now owns the memory, so the destructor must not free it as well.
    m_data = nullptr;
    m_mapped = 0;
    return image;
}

} // namespace tavrel
