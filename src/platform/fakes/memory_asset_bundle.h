/*
 * Serves assets from a map that a test fills; a missing key fails with a message naming that key.
 */
#pragma once

#include "platform/asset_bundle.h"

#include <QMap>

namespace tavrel {

/// Assets held in memory, by key.
class MemoryAssetBundle : public AssetBundle {
public:
    QMap<QString, QByteArray> files;
    Result<QByteArray> read(const QString& key) const override {
        const auto it = files.find(key);
        if (it == files.end()) {
            return Result<QByteArray>::failure(QStringLiteral("Unable to load asset: %1").arg(key));
        }
        return *it;
    }
};

} // namespace tavrel
