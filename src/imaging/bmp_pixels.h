#pragma once

#include <QByteArray>

namespace tavrel {

/// Whether uncompressed BMP data holds fewer pixel rows than its header claims. The BMP reader
/// sets aside the whole claimed picture (up to the size limit) before it finds them missing, so
/// such data is refused before it is read. Compressed and older BMP data is not judged.
bool bmpEndsEarly(const QByteArray& bytes);

} // namespace tavrel
