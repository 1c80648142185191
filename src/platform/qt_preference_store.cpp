#include "platform/qt_preference_store.h"

#include "base/file_writer.h"
#include "base/log.h"
#include "platform/preference_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace tavrel {

namespace {
/// How long a write waits for another program to finish its own.
constexpr int kLockWaitMs = 10000;
/// The pause between two looks at a lock another program holds.
constexpr int kLockPollMs = 5;
} // namespace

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

void QtPreferenceStore::apply(const QString& key, const QVariant& value) {
    if (value.isValid()) {
        setValue(key, value);
    } else {
        remove(key);
    }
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
    const QString tooLarge = QStringLiteral("it is larger than %1 MiB, far more than settings take")
                                 .arg(kMaxPreferenceFileBytes >> 20);
    if (!QFileInfo(m_path).isFile()) {
        problem = QStringLiteral("it is not a regular file");
    } else if (m_stamp.size > kMaxPreferenceFileBytes) {
        problem = tooLarge;
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (const QByteArray bytes = file.read(kMaxPreferenceFileBytes + 1);
               bytes.size() > kMaxPreferenceFileBytes) {
        problem = tooLarge; // it grew since its size was looked up
    } else {
        PreferenceFileContents contents = parsePreferenceFile(bytes);
        values = std::move(contents.values);
        problem = contents.problem;
    }
    if (problem.isEmpty()) {
        return true;
    }
    // Read again before a write, the same file is not worth a second line.
    if (m_stamp != m_unreadableStamp) {
        m_unreadableStamp = m_stamp;
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("The preference file %1 cannot be read in full (%2); what could be "
                              "read is used, and the file is kept aside before anything is "
                              "written")
                   .arg(m_path, problem);
    }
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

void QtPreferenceStore::takeInFile() {
    if (const FileStamp now = stampOnDisk(); !now.exists) {
        m_stamp = now; // gone: everything known here is written again
        m_unreadable = false;
        return;
    }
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

void QtPreferenceStore::reload() {
    if (stampOnDisk() != m_stamp) {
        takeInFile();
    }
}

bool QtPreferenceStore::sync(QString* error) {
    if (m_changed.isEmpty()) {
        reload();
        return true;
    }
    return writeLocked(QString(), Edit(), error);
}

bool QtPreferenceStore::update(const QString& key, const Edit& edit, QString* error) {
    return writeLocked(key, edit, error);
}

namespace {

/// Takes the lock within kLockWaitMs. QLockFile's own wait doubles its pause up to seconds, so a
/// program that writes again and again could take the lock back every time before a waiting one
/// looks; short pauses give the waiting program its turn as soon as the lock is free.
bool takeLock(QLockFile& lock) {
    const QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kLockPollMs);
    }
    return true;
}

} // namespace

bool QtPreferenceStore::writeLocked(const QString& key, const Edit& edit, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return fail(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    // Another program holds the lock only while it reads and writes the file; one that died
    // holding it leaves a lock that QLockFile finds stale by its process id.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!takeLock(lock)) {
        if (edit) {
            apply(key, edit(m_values.value(key)));
        }
        return fail(lock.error() == QLockFile::PermissionError
                        ? QStringLiteral("Cannot write %1: permission denied").arg(m_path)
                        : QStringLiteral("Cannot write %1: another program kept it locked for "
                                         "%2 seconds")
                              .arg(m_path)
                              .arg(kLockWaitMs / 1000));
    }
    // Always read again: a file rewritten within the same millisecond at the same size looks
    // unchanged by its stamp.
    takeInFile();
    if (edit) {
        apply(key, edit(m_values.value(key)));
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
        return fail(written.error());
    }
    m_changed.clear();
    m_stamp = stampOnDisk();
    return true;
}

} // namespace tavrel
