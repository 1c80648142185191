#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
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

    /// Gives a key's value as the store holds it and takes what to hold instead (an invalid
    /// QVariant removes the key).
    using Edit = std::function<QVariant(const QVariant& current)>;
    /// Changes one value where it is kept, not in this program's copy: takes in what other
    /// programs wrote, hands the key's value as it stands to `edit` and writes the store, while
    /// no other program can write in between. Lists the user adds to (presets, recent files)
    /// change this way, so that no program drops what another one added. Pending changes are
    /// written too. False (with the reason) when the store could not be written; its values
    /// here hold the edit all the same.
    virtual bool update(const QString& key, const Edit& edit, QString* error = nullptr) = 0;
    /// Takes in what other programs wrote since the store was read; pending changes stay.
    virtual void reload() = 0;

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
