#include "platform/qt_preference_store.h"

#include "base/file_writer.h"
#include "base/log.h"
#include "platform/preference_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavrel {

QtPreferenceStore::QtPreferenceStore()
    : QtPreferenceStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/Tavrel/Tavrel.json")) {}

QtPreferenceStore::QtPreferenceStore(const QString& filePath) : m_path(filePath) {
    m_unreadable = !readFile(m_values);
}

QtPreferenceStore::~QtPreferenceStore() {
    QString error;
    if (!sync(&error)) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("The last preference changes were not written: ") + error;
    }
}

QVariant QtPreferenceStore::value(const QString& key) const {
    return m_values.value(key);
}

void QtPreferenceStore::setValue(const QString& key, const QVariant& value) {
    m_values.insert(key, value);
    m_changed.insert(key);
}

void QtPreferenceStore::remove(const QString& key) {
    m_values.remove(key);
    m_changed.insert(key);
}

QtPreferenceStore::FileStamp QtPreferenceStore::stampOnDisk() const {
    const QFileInfo info(m_path);
    if (!info.exists()) {
        return {};
    }
    return {true, info.size(), info.lastModified()};
}

bool QtPreferenceStore::readFile(QVariantMap& values) {
    m_stamp = stampOnDisk();
    values.clear();
    if (!m_stamp.exists) {
        return true;
    }
    QString problem;
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile()) {
        problem = QStringLiteral("it is not a regular file");
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        PreferenceFileContents contents = parsePreferenceFile(file.readAll());
        values = std::move(contents.values);
        problem = contents.problem;
    }
    if (problem.isEmpty()) {
        return true;
    }
    qCWarning(lcTavrel).noquote()
        << QStringLiteral("The preference file %1 cannot be read in full (%2); what could be "
                          "read is used, and the file is kept aside before anything is written")
               .arg(m_path, problem);
    return false;
}

bool QtPreferenceStore::keepUnreadableFileAside(QString* error) {
    if (!QFileInfo::exists(m_path)) {
        return true;
    }
    QString aside = m_path + QStringLiteral(".broken");
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = m_path + QStringLiteral(".broken.%1").arg(n);
    }
    if (!QFile::rename(m_path, aside)) {
        if (error) {
            *error = QStringLiteral("The preference file %1 cannot be read and could not be "
                                    "kept aside as %2, so it was not overwritten")
                         .arg(m_path, aside);
        }
        return false;
    }
    qCWarning(lcTavrel).noquote()
        << QStringLiteral("The unreadable preference file was kept as %1").arg(aside);
    return true;
}

bool QtPreferenceStore::sync(QString* error) {
    if (const FileStamp now = stampOnDisk(); !now.exists) {
        m_stamp = now; // gone: everything known here is written again
    } else if (now != m_stamp) {
        // Another program wrote the file: take its values, except for the keys changed here.
        QVariantMap onDisk;
        m_unreadable = !readFile(onDisk);
        for (const QString& key : std::as_const(m_changed)) {
            if (m_values.contains(key)) {
                onDisk.insert(key, m_values.value(key));
            } else {
                onDisk.remove(key);
            }
        }
        m_values = std::move(onDisk);
    }
    if (m_changed.isEmpty()) {
        return true;
    }
    if (m_unreadable) {
        if (!keepUnreadableFileAside(error)) {
            return false;
        }
        m_unreadable = false;
    }
    const Status written = writeFileAtomically(m_path, serializePreferenceFile(m_values));
    if (!written) {
        if (error) {
            *error = written.error();
        }
        return false;
    }
    m_changed.clear();
    m_stamp = stampOnDisk();
    return true;
}

} // namespace tavrel
