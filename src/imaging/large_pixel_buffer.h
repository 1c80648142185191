#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace tavrel {

/// Memory for a picture's pixels that a QImage then owns. Each fresh page of memory costs the
/// system a fault on first touch; a buffer of 1 MiB or more is taken in 2 MiB huge pages where
/// the system offers them, so filling a large sheet touches a few pages instead of hundreds.
class LargePixelBuffer {
public:
    /// At least `bytes` bytes, aligned for 32-bit pixels and not zeroed; empty when the memory
    /// cannot be had.
    explicit LargePixelBuffer(std::size_t bytes);
    ~LargePixelBuffer();
    LargePixelBuffer(const LargePixelBuffer&) = delete;
    LargePixelBuffer& operator=(const LargePixelBuffer&) = delete;

    bool empty() const { return m_data == nullptr; }
    std::uint8_t* data() const { return m_data; }

    /// A width x height image of `format` on the buffer, rows of bytesPerLine bytes from the
    /// start, which from then on owns the memory and frees it with its last copy; the buffer is
    /// left empty. A null image when the buffer is empty.
    QImage intoImage(int width, int height, qsizetype bytesPerLine, QImage::Format format);

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_mapped = 0; ///< bytes mapped for a large buffer; 0 when it came from malloc
};

} // namespace tavrel
