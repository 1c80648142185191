#pragma once

#include "base/result.h"
#include "model/recent_file_list.h"
#include "platform/preference_store.h"

#include <QString>

#include <functional>

namespace tavrel {

/// The preference key of the recently opened sheet files, a list of paths, newest first.
inline const QString kRecentFilesKey = QStringLiteral("recent_files");

/// Reads the recent files; absent gives an empty list. A single text, which some stores
/// return for a one-element list, counts as that one path.
RecentFileList loadRecentFiles(const PreferenceStore& store);

/// Changes the stored recent files: `edit` is applied to the list as stored now (with the
/// files other windows opened since this one read it), and the result is written and left in
/// `list`, also when the write failed, which the status then tells.
Status updateRecentFiles(PreferenceStore& store, RecentFileList& list,
                         const std::function<void(RecentFileList&)>& edit);

} // namespace tavrel
