#pragma once

#include "platform/preference_store.h"

#include <QMap>

namespace tavrel {

/// A preference store in memory; failWrites makes sync() fail.
class MemoryPreferenceStore : public PreferenceStore {
public:
    QMap<QString, QVariant> values;
    bool failWrites = false;
    int syncCount = 0;

    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& v) override { values.insert(key, v); }
    void remove(const QString& key) override { values.remove(key); }
    bool sync(QString* error = nullptr) override {
        ++syncCount;
        if (failWrites && error) {
            *error = QStringLiteral("disk full");
        }
        return !failWrites;
    }
};

} // namespace tavrel
