#include "imaging/thumbnail_reader.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {
/// The largest picture, in bytes of 32-bit pixels, read whole for a thumbnail when its
/// format cannot read at a reduced size: two readers at once stay well under 1 GiB.
constexpr qint64 kMaxWholeReadBytes = qint64(256) << 20;
} // namespace

QSize thumbnailSize(QSize source, QSize bound) {
    if (source.isEmpty() || bound.isEmpty()) {
        return {};
    }
    if (source.width() <= bound.width() && source.height() <= bound.height()) {
        return source;
    }
    const double factor =
        std::min(double(bound.width()) / source.width(), double(bound.height()) / source.height());
    return {std::max(1, int(std::lround(source.width() * factor))),
            std::max(1, int(std::lround(source.height() * factor)))};
}

Result<QImage> readThumbnail(const QString& path, QSize bound) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !reader.supportsOption(QImageIOHandler::ScaledSize) &&
        qint64(stored.width()) * stored.height() * 4 > kMaxWholeReadBytes) {
        return Result<QImage>::failure(QStringLiteral("Image too large to preview: %1 x %2 pixels")
                                           .arg(stored.width())
                                           .arg(stored.height()));
    }
    if (stored.isValid()) {
        // The reader scales before it turns the picture upright, so the fit is computed on
        // the upright size and handed over in the stored orientation.
        const bool turned =
            reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize shown = thumbnailSize(upright, bound);
        if (shown.isValid() && shown != upright) {
            reader.setScaledSize(turned ? shown.transposed() : shown);
        }
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return Result<QImage>::failure(
            QStringLiteral("Could not read %1: %2").arg(path, reader.errorString()));
    }
    // A reader that could not tell the size beforehand has read the whole picture.
    const QSize shown = thumbnailSize(image.size(), bound);
    if (shown != image.size()) {
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.format() != QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_ARGB32);
    }
    return image;
}

} // namespace tavrel
