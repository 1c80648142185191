#include "platform/recent_file_store.h"

namespace tavrel {

RecentFileList loadRecentFiles(const PreferenceStore& store) {
    const QVariant raw = store.value(kRecentFilesKey);
    if (raw.typeId() == QMetaType::QString) {
        return RecentFileList::fromStoredPaths({raw.toString()});
    }
    return RecentFileList::fromStoredPaths(
        store.getStringList(kRecentFilesKey).value_or(QStringList()));
}

Status saveRecentFiles(PreferenceStore& store, const RecentFileList& list) {
    store.setStringList(kRecentFilesKey, list.paths());
    QString error;
    if (!store.sync(&error)) {
        return Status::failure(error.isEmpty() ? QStringLiteral("The recent files could not be "
                                                                "written")
                                               : error);
    }
    return {};
}

} // namespace tavrel
