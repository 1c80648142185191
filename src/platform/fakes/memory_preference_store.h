/*
 * Keeps preferences in a public map so tests can seed and inspect them directly; syncCount counts
 * flushes, and failWrites makes every flush and update report failure with a fixed reason.
 */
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
    // An invalid edited value removes the key; the map changes before sync, so even a failing
    // update keeps the edit in memory.
    bool update(const QString& key, const Edit& edit, QString* error = nullptr) override {
        const QVariant edited = edit(values.value(key));
        if (edited.isValid()) {
            values.insert(key, edited);
        } else {
            values.remove(key);
        }
        return sync(error);
    }
    void reload() override {}
};

} // namespace tavrel
