#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace tavrel {

/// The per-user key-value store: booleans, 64-bit integers, texts and lists of texts.
/// An absent key reads as an invalid QVariant.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual QVariant value(const QString& key) const = 0;
    /// Accepts bool, qint64, QString and QStringList values, and lists holding texts beside
    /// values kept as the store gave them.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    /// Writes pending changes; false (with the reason) when the store could not be written.
    virtual bool sync(QString* error = nullptr) = 0;

    // Typed reads. A value of another type is treated as absent and logged once per read.
    std::optional<bool> getBool(const QString& key) const;
    std::optional<std::int64_t> getInt(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;

    void setBool(const QString& key, bool v) { setValue(key, QVariant(v)); }
    void setInt(const QString& key, std::int64_t v) { setValue(key, QVariant(qint64(v))); }
    void setString(const QString& key, const QString& v) { setValue(key, QVariant(v)); }
    void setStringList(const QString& key, const QStringList& v) { setValue(key, QVariant(v)); }
};

} // namespace tavrel
