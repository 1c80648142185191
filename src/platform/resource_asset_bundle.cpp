/*
 * Reads an asset whole from the prefix joined directly to the key, with no separator added. A file
 * that cannot be opened gives a failure naming the key.
 */
#include "platform/resource_asset_bundle.h"

#include <QFile>

namespace tavrel {

ResourceAssetBundle::ResourceAssetBundle(QString prefix) : m_prefix(std::move(prefix)) {}

Result<QByteArray> ResourceAssetBundle::read(const QString& key) const {
    QFile file(m_prefix + key);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<QByteArray>::failure(QStringLiteral("Unable to load asset: %1").arg(key));
    }
    return file.readAll();
}

} // namespace tavrel
