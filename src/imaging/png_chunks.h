#pragma once

#include <QByteArray>

namespace tavrel {

/// Whether PNG data that starts with its header chunk ends before its image end chunk or has a
/// chunk longer than the bytes left.
/// The PNG reader trusts a chunk's length and sets aside that much memory (up to 1 GiB) before
/// it finds the data missing, so such data is refused before it is read.
bool pngEndsEarly(const QByteArray& bytes);

} // namespace tavrel
