#pragma once

#include "base/result.h"
#include "base/time_format.h"

#include <QImage>
#include <QString>

namespace tavrel {

/// Writes the shown (scaled) image as an RGBA PNG at its own size into `folder`, named by
/// resizedImageFileName(now) (core/file_naming.h), replacing a file of that name. The full
/// path ("/" as the separator), or the reason it failed; an image that gives no PNG bytes
/// fails with "Failed to convert image to bytes". The caller does nothing at all when no
/// image is loaded.
Result<QString> saveResizedImage(const QImage& image, const QString& folder, TimePoint now);

/// "Resized image saved to: <path>", shown with "Copy Path".
QString resizedImageSavedMessage(const QString& path);
/// "Failed to save resized image: <reason>".
QString resizedImageFailedMessage(const QString& reason);

} // namespace tavrel
