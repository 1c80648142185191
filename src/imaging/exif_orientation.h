#pragma once

#include <QByteArray>
#include <QImage>

namespace tavrel {

/// The EXIF orientation (1 to 8) stored in a JPEG (APP1 "Exif") or PNG (eXIf chunk) file;
/// 1, the normal orientation, when there is none or it cannot be read.
int readExifOrientation(const QByteArray& fileBytes);

/// The picture turned and mirrored upright as the EXIF orientation says (5 to 8 swap width
/// and height). Pixels are moved, never resampled; 1 and unknown values give the picture.
QImage applyExifOrientation(const QImage& image, int orientation);

} // namespace tavrel
