#include "imaging/gif_structure.h"

namespace tavrel {

namespace {

/// Reads GIF blocks front to back; every step fails once the data has run out.
class GifWalker {
public:
    explicit GifWalker(const QByteArray& bytes) : m_bytes(bytes) {}

    bool skip(qint64 n) {
        if (n > m_bytes.size() - m_at) {
            return false;
        }
        m_at += n;
        return true;
    }
    std::optional<int> byte() {
        if (m_at >= m_bytes.size()) {
            return std::nullopt;
        }
        return static_cast<unsigned char>(m_bytes[m_at++]);
    }
    std::optional<int> byteAt(qint64 offset) const {
        if (m_at + offset >= m_bytes.size()) {
            return std::nullopt;
        }
        return static_cast<unsigned char>(m_bytes[m_at + offset]);
    }
    /// A colour table of 2^(size + 1) entries when the flags byte announces one.
    bool skipColourTable(int flags) {
        return (flags & 0x80) == 0 || skip(3LL << ((flags & 7) + 1));
    }
    /// Data sub-blocks up to and including the empty terminator.
    bool skipSubBlocks() {
        for (;;) {
            const auto length = byte();
            if (!length) {
                return false;
            }
            if (*length == 0) {
                return true;
            }
            if (!skip(*length)) {
                return false;
            }
        }
    }

private:
    const QByteArray& m_bytes;
    qint64 m_at = 0;
};

QString cutShort() {
    return QStringLiteral("Could not decode image: the GIF data is cut short");
}

} // namespace

std::optional<QString> gifStructureDefect(const QByteArray& bytes) {
    if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a")) {
        return std::nullopt;
    }
    GifWalker gif(bytes);
    // Header and logical screen descriptor; the packed flags are its fifth byte.
    const auto screenFlags = gif.byteAt(10);
    if (!screenFlags || !gif.skip(13) || !gif.skipColourTable(*screenFlags)) {
        return cutShort();
    }
    for (;;) {
        const auto introducer = gif.byte();
        if (!introducer) {
            // Even at a block boundary: frames after it may be lost, and a reader cannot tell.
            return cutShort();
        }
        switch (*introducer) {
        case 0x3B: // trailer
            return std::nullopt;
        case 0x21: // extension: a label, then sub-blocks
            if (!gif.skip(1) || !gif.skipSubBlocks()) {
                return cutShort();
            }
            break;
        case 0x2C: { // image descriptor; its flags are the ninth byte after the introducer
            const auto imageFlags = gif.byteAt(8);
            if (!imageFlags || !gif.skip(9) || !gif.skipColourTable(*imageFlags)) {
                return cutShort();
            }
            const auto codeSize = gif.byte();
            if (!codeSize) {
                return cutShort();
            }
            if (*codeSize < 1 || *codeSize > 8) {
                return QStringLiteral(
                           "Could not decode image: invalid LZW minimum code size %1 in the GIF")
                    .arg(*codeSize);
            }
            if (!gif.skipSubBlocks()) {
                return cutShort();
            }
            break;
        }
        default:
            // Some writers pad or append bytes of their own; readers stop there, and so do we.
            return std::nullopt;
        }
    }
}

} // namespace tavrel
