/*
 * Reads and edits the recent-files list in a PreferenceStore, where a single stored text counts as
 * a one-path list. updateRecentFiles applies the caller's edit inside the store's update, to the
 * value as stored now.
 */
#include "platform/recent_file_store.h"

namespace tavrel {

namespace {

RecentFileList recentFilesFrom(const QVariant& raw) {
    if (raw.typeId() == QMetaType::QString) {
        return RecentFileList::fromStoredPaths({raw.toString()});
    }
    QStringList paths;
    if (raw.typeId() == QMetaType::QStringList || raw.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : raw.toList()) {
            // Anything else is no path and is not kept.
            if (item.typeId() == QMetaType::QString) {
                paths << item.toString();
            }
        }
    }
    return RecentFileList::fromStoredPaths(paths);
}

} // namespace

RecentFileList loadRecentFiles(const PreferenceStore& store) {
    const QVariant raw = store.value(kRecentFilesKey);
    // getStringList would reject a lone text as the wrong type, so it is taken as one path before
    // that call.
    if (raw.typeId() == QMetaType::QString) {
        return RecentFileList::fromStoredPaths({raw.toString()});
    }
    // A list holding any non-text element, or a value of another type, is logged and read as empty
    // here. recentFilesFrom instead keeps the texts of such a list.
    return RecentFileList::fromStoredPaths(
        store.getStringList(kRecentFilesKey).value_or(QStringList()));
}

Status updateRecentFiles(PreferenceStore& store, RecentFileList& list,
                         const std::function<void(RecentFileList&)>& edit) {
    QString error;
    const bool written = store.update(
        kRecentFilesKey,
        [&](const QVariant& stored) {
            list = recentFilesFrom(stored);
            edit(list);
            return QVariant(list.paths());
        },
        &error);
    if (!written) {
        return Status::failure(error.isEmpty() ? QStringLiteral("The recent files could not be "
                                                                "written")
                                               : error);
    }
    return {};
}

} // namespace tavrel
