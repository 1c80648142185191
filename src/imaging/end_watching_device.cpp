/*
 * A read-only QIODevice over an owned byte array. readData serves bytes from m_offset and sets
 * m_readPastEnd when a read is asked for at or after the end, and seek keeps m_offset in step with
 * QIODevice's own position. Writes always fail.
 */
#include "imaging/end_watching_device.h"

#include <algorithm>
#include <cstring>

namespace tavrel {

EndWatchingDevice::EndWatchingDevice(QByteArray bytes) : m_bytes(std::move(bytes)) {
    // Unbuffered: every read of the reader reaches readData as asked.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool EndWatchingDevice::seek(qint64 pos) {
    // Positions past the data are refused, and m_offset moves only when QIODevice has accepted the
    // seek.
    if (pos < 0 || pos > m_bytes.size() || !QIODevice::seek(pos)) {
        return false;
    }
    m_offset = pos;
    return true;
}

qint64 EndWatchingDevice::readData(char* data, qint64 maxSize) {
    if (maxSize <= 0) {
        return 0;
    }
    if (m_offset >= m_bytes.size()) {
        m_readPastEnd = true;
        return 0;
    }
    const qint64 n = std::min(maxSize, m_bytes.size() - m_offset);
    std::memcpy(data, m_bytes.constData() + m_offset, static_cast<size_t>(n));
    m_offset += n;
    return n;
}

qint64 EndWatchingDevice::writeData(const char*, qint64) {
    return -1;
}

} // namespace tavrel
