#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavrel {

/// One entry of the image list: a bundled sheet or a picked file.
struct ImageSource {
    QString displayName;
    std::optional<QString> assetPath;
    std::optional<QString> filePath;
    bool isAsset = false;

    /// A bundled sheet; shown by the part of the key after its last "/".
    static ImageSource asset(const QString& key);
    /// A picked file; shown by its file name, the part after the last "/" or "\".
    static ImageSource file(const QString& path);

    /// The display name takes no part in equality.
    bool operator==(const ImageSource& o) const {
        return assetPath == o.assetPath && filePath == o.filePath && isAsset == o.isAsset;
    }
};

size_t qHash(const ImageSource& s, size_t seed = 0);

} // namespace tavrel
