#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrel {

/// Walks the blocks of GIF data without decoding pixels and tells what is wrong with them:
/// data that ends before its trailer (a file cut short, which Qt's reader would show with the
/// missing pixels black or the missing frames left out) or an image whose LZW minimum code
/// size lies outside 1..8. Bytes after an unknown block are not judged, as readers stop there.
/// Nothing for sound data, or for data that is not GIF at all.
std::optional<QString> gifStructureDefect(const QByteArray& bytes);

} // namespace tavrel
