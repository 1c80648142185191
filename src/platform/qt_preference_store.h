#pragma once

#include "platform/preference_store.h"

#include <QSettings>

#include <memory>

namespace tavrel {

/// The per-user store, kept by QSettings in a JSON file so that every value keeps its type
/// (booleans stay booleans, integers stay 64-bit integers).
class QtPreferenceStore : public PreferenceStore {
public:
    /// The user's own store.
    QtPreferenceStore();
    /// A store in the given file (used by tests and by a second profile).
    explicit QtPreferenceStore(const QString& filePath);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    bool sync(QString* error = nullptr) override;

    QString fileName() const { return m_settings->fileName(); }

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tavrel
