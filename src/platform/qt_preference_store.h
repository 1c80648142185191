#pragma once

#include "platform/preference_store.h"

#include <QDateTime>
#include <QSet>
#include <QVariantMap>

namespace tavrel {

/// The per-user store, kept in a JSON file so that every value keeps its type (booleans stay
/// booleans, integers stay 64-bit integers). Several programs (windows) may use one file: each
/// write takes the lock file "<name>.lock" beside it, reads the file as it is then, puts this
/// store's changed keys over it and writes it whole through writeFileAtomically, so a key
/// another program changed is never set back. A file that cannot be read in full (damaged,
/// a name given twice, larger than kMaxPreferenceFileBytes) is never overwritten: what can be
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
    /// Writes the file when something changed; otherwise takes in what other programs wrote.
    bool sync(QString* error = nullptr) override;
    bool update(const QString& key, const Edit& edit, QString* error = nullptr) override;
    /// Reads the file again when it changed on disk since it was last read or written.
    void reload() override;

    QString fileName() const { return m_path; }

private:
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileStamp&) const = default;
    };

    /// Sets the key, or removes it for an invalid value.
    void apply(const QString& key, const QVariant& value);
    FileStamp stampOnDisk() const;
    /// Reads the file; false when it could not be read in full.
    bool readFile(QVariantMap& values);
    /// Takes the file's values as they are now, except for the keys changed here.
    void takeInFile();
    bool keepUnreadableFileAside(QString* error);
    /// Under the lock: takes in the file, applies `edit` to `key` when there is an edit, and
    /// writes the file when anything is changed here.
    bool writeLocked(const QString& key, const Edit& edit, QString* error);

    QString m_path;
    QVariantMap m_values;
    /// Keys set or removed since the last write.
    QSet<QString> m_changed;
    FileStamp m_stamp;
    /// The last file found unreadable, so that it is reported once.
    FileStamp m_unreadableStamp;
    /// The file on disk could not be read in full and must not be overwritten.
    bool m_unreadable = false;
};

} // namespace tavrel
