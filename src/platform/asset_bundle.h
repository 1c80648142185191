#pragma once

#include "base/result.h"

#include <QByteArray>

namespace tavrel {

/// The program's read-only assets, by key ("AssetManifest.json", "logo.png",
/// "assets/sprites/...").
class AssetBundle {
public:
    virtual ~AssetBundle() = default;
    virtual Result<QByteArray> read(const QString& key) const = 0;
    /// The asset as UTF-8 text.
    Result<QString> readText(const QString& key) const;
};

} // namespace tavrel
