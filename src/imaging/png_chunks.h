#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

namespace tavrel {

/// Whether PNG data that starts with its header chunk ends before its image end chunk or has a
/// chunk longer than the bytes left.
/// The PNG reader trusts a chunk's length and sets aside that much memory (up to 1 GiB) before
/// it finds the data missing, so such data is refused before it is read.
bool pngEndsEarly(const QByteArray& bytes);

/// One chunk of PNG data: where it starts (its length field), its type and its data's length.
struct PngChunk {
    qsizetype at = 0;
    QByteArray type;
    qsizetype length = 0;
    /// Where the chunk ends, after its CRC.
    qsizetype end() const { return at + 12 + length; }
};

/// Calls visit(chunk) for each chunk after the signature, in order, while it returns true.
/// False when a chunk claims more bytes than are left (or the data stops inside a chunk's
/// length and type); true when the data ends between chunks or visit stopped the walk.
bool visitPngChunks(const QByteArray& bytes, const std::function<bool(const PngChunk&)>& visit);

/// The big-endian number of four bytes at the position.
quint32 pngNumber(const QByteArray& bytes, qsizetype at);

/// What the header chunk of a PNG says.
struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = 0; ///< 2 for RGB
};

/// The header of PNG data that starts with the signature and a header chunk (its first 26
/// bytes are enough); nothing for any other data.
std::optional<PngHeader> pngHeader(const QByteArray& bytes);

} // namespace tavrel
