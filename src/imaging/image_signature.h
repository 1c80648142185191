#pragma once

#include <QByteArray>

namespace tavrel {

/// The image format ("png", "jpeg", "gif" or "bmp") whose signature the data starts with, or
/// an empty name. Handing it to the image reader spares it from loading every format plugin
/// to ask which one can read the data.
QByteArray imageFormatFromSignature(const QByteArray& bytes);

} // namespace tavrel
