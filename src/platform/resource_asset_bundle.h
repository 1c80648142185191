#pragma once

#include "platform/asset_bundle.h"

namespace tavrel {

/// The assets compiled into the binary, under the ":/tavrel/" resource prefix.
class ResourceAssetBundle : public AssetBundle {
public:
    explicit ResourceAssetBundle(QString prefix = QStringLiteral(":/tavrel/"));
    Result<QByteArray> read(const QString& key) const override;

private:
    QString m_prefix;
};

} // namespace tavrel
