/*
 * Typed reads over the store's raw value(). Each getter returns nullopt for an absent key and
 * returns the value when its QVariant type matches. For any other type it logs through
 * logWrongType and returns nullopt, as if the key were absent. Integers accept signed and unsigned
 * 32-bit and 64-bit types, as long as the value fits in qint64. Lists accept a QStringList, or a
 * QVariantList whose every element is a text.
 */
#include "platform/preference_store.h"

#include "base/log.h"

#include <limits>

namespace tavrel {

namespace {
void logWrongType(const QString& key, const QVariant& v, const char* wanted) {
    qCWarning(lcTavrel).noquote() << QStringLiteral("Preference \"%1\" holds a %2, not a %3; "
                                                    "using the default")
                                         .arg(key, QString::fromLatin1(v.typeName()),
                                              QString::fromLatin1(wanted));
}
} // namespace

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool();
    }
    logWrongType(key, v, "boolean");
    return std::nullopt;
}

std::optional<std::int64_t> PreferenceStore::getInt(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::ULongLong:
        // An unsigned value above the qint64 maximum would turn negative in toLongLong, so it is
        // refused: 2^63 goes to the log, while 2^63 - 1 is returned.
        if (v.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            return v.toLongLong();
        }
        break;
    default:
        break;
    }
    logWrongType(key, v, "integer");
    return std::nullopt;
}

std::optional<QString> PreferenceStore::getString(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) {
        return v.toString();
    }
    logWrongType(key, v, "text");
    return std::nullopt;
}

std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QStringList) {
        return v.toStringList();
    }
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        const auto list = v.toList();
        for (const QVariant& item : list) {
            // One element that is not a text rejects the whole list rather than being dropped, and
            // the log then names the list's type, not the element's.
            if (item.typeId() != QMetaType::QString) {
                logWrongType(key, v, "list of texts");
                return std::nullopt;
            }
            out << item.toString();
        }
        return out;
    }
    logWrongType(key, v, "list of texts");
    return std::nullopt;
}

} // namespace tavrel
