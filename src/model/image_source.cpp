/*
 * Builds image-list entries from an asset key or a file path, with a hash that matches ImageSource
 * equality.
 */
#include "model/image_source.h"

#include <QHashFunctions>

namespace tavrel {

ImageSource ImageSource::asset(const QString& key) {
    ImageSource s;
    s.assetPath = key;
    // Without a slash, lastIndexOf gives -1 and the whole key is shown.
    s.displayName = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
    s.isAsset = true;
    return s;
}

ImageSource ImageSource::file(const QString& path) {
    ImageSource s;
    s.filePath = path;
    const auto cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    s.displayName = path.mid(cut + 1);
    s.isAsset = false;
    return s;
}

size_t qHash(const ImageSource& s, size_t seed) {
    // has_value is hashed too, mirroring operator== on the optionals; displayName is left out, as
    // it is in equality.
    return qHashMulti(seed, s.assetPath.value_or(QString()), s.assetPath.has_value(),
                      s.filePath.value_or(QString()), s.filePath.has_value(), s.isAsset);
}

} // namespace tavrel
