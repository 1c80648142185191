#pragma once

#include "base/result.h"
#include "model/recent_file_list.h"
#include "platform/preference_store.h"

#include <QString>

namespace tavrel {

/// The preference key of the recently opened sheet files, a list of paths, newest first.
inline const QString kRecentFilesKey = QStringLiteral("recent_files");

/// Reads the recent files; absent gives an empty list. A single text, which some stores
/// return for a one-element list, counts as that one path.
RecentFileList loadRecentFiles(const PreferenceStore& store);

/// Replaces the stored recent files with the list and flushes the store.
Status saveRecentFiles(PreferenceStore& store, const RecentFileList& list);

} // namespace tavrel
