#pragma once

#include <QByteArray>

#include <optional>

namespace tavrel {

/// Whether PNG data that starts with its header chunk ends before its image end chunk or has a
/// chunk longer than the bytes left.
/// The PNG reader trusts a chunk's length and sets aside that much memory (up to 1 GiB) before
/// it finds the data missing, so such data is refused before it is read.
bool pngEndsEarly(const QByteArray& bytes);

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
