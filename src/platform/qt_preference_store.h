#pragma once

#include "platform/preference_store.h"

#include <QDateTime>
#include <QSet>
#include <QVariantMap>

namespace tavrel {

/// The per-user store, kept in a JSON file so that every value keeps its type (booleans stay
/// booleans, integers stay 64-bit integers). The file is written whole through
/// writeFileAtomically. A file that cannot be read in full is never overwritten: what can be
/// read is used, and before the first write the file is renamed aside ("<name>.broken", or
/// "<name>.broken.2" and so on when that exists), with a log line naming it.
class QtPreferenceStore : public PreferenceStore {
public:
    /// The user's own store.
    QtPreferenceStore();
    /// A store in the given file (used by tests and by a second profile).
    explicit QtPreferenceStore(const QString& filePath);
    /// Writes what is still pending.
    ~QtPreferenceStore() override;

    QtPreferenceStore(const QtPreferenceStore&) = delete;
    QtPreferenceStore& operator=(const QtPreferenceStore&) = delete;

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    /// Writes the file when something changed, after taking in what another program wrote to
    /// it since it was read.
    bool sync(QString* error = nullptr) override;

    QString fileName() const { return m_path; }

private:
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileStamp&) const = default;
    };

    FileStamp stampOnDisk() const;
    /// Reads the file; false when it could not be read in full.
    bool readFile(QVariantMap& values);
    bool keepUnreadableFileAside(QString* error);

    QString m_path;
    QVariantMap m_values;
    /// Keys set or removed since the last write.
    QSet<QString> m_changed;
    FileStamp m_stamp;
    /// The file on disk could not be read in full and must not be overwritten.
    bool m_unreadable = false;
};

} // namespace tavrel
