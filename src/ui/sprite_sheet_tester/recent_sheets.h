#pragma once

#include "model/image_source.h"
#include "model/recent_file_list.h"

#include <QObject>

#include <functional>
#include <vector>

namespace tavrel {

class PreferenceStore;
class SpriteSheetTesterScreenState;

/// The sheet files opened from outside the program in this and earlier runs. Every file
/// the sprite sheet tester loads successfully becomes the newest entry, and the list is stored at
/// once.
class RecentSheets : public QObject {
    Q_OBJECT
public:
    /// Text added to the name of an entry whose file has gone.
    static inline const QString kMissingSuffix = QStringLiteral(" (missing)");

    /// Reads the stored list; without a store the list lives for this run only.
    RecentSheets(PreferenceStore* store, SpriteSheetTesterScreenState& tester,
                 QObject* parent = nullptr);

    const RecentFileList& list() const { return m_list; }

    /// The entries to list after the sprite sheet tester's own image list: the recent files not in
    /// `listed`, newest first, as file sources; a file that has gone carries kMissingSuffix
    /// in its display name. Which files have gone is known from the last check (see
    /// recheckFiles), so listing asks nothing of the disk.
    std::vector<ImageSource> entriesAfter(const std::vector<ImageSource>& listed) const;

    /// Looks again which files have gone (one file system query per entry), as when the list
    /// is about to be shown; emits changed when that differs from the last check.
    void recheckFiles();

    /// An entry of the image list was chosen: a recent file that has gone is dropped from
    /// the list (the load that follows reports the failure).
    void noteChosen(const ImageSource& source);

signals:
    void changed();

private:
    void rememberShownFile();
    /// Applies the edit to the list as stored now (with the files other windows opened) and
    /// stores it.
    void change(const std::function<void(RecentFileList&)>& edit);
    /// Which entries' files have gone, checked now.
    QStringList goneFiles() const;

    PreferenceStore* m_store = nullptr;
    SpriteSheetTesterScreenState& m_tester;
    RecentFileList m_list;
    QStringList m_gone;
};

} // namespace tavrel
