#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QImage>

namespace tavrel {

/// Largest picture, in bytes of 32-bit pixels, that decoding accepts.
inline constexpr qint64 kMaxDecodedBytes = qint64(1) << 30;

/// Decodes PNG, JPEG or any format Qt reads (first frame, natural size) into a
/// non-premultiplied 32-bit image. Errors say "decode" for unreadable or corrupt data and
/// "too large" for pictures beyond kMaxDecodedBytes; the header is never trusted.
Result<QImage> decodeImage(const QByteArray& bytes);

} // namespace tavrel
