/*
 * Turns an asset's bytes into UTF-8 text, passing a read failure's message through unchanged.
 */
#include "platform/asset_bundle.h"

namespace tavrel {

Result<QString> AssetBundle::readText(const QString& key) const {
    auto bytes = read(key);
    if (!bytes) {
        return Result<QString>::failure(bytes.error());
    }
    return QString::fromUtf8(*bytes);
}

} // namespace tavrel
