/*
 * Keeps the list of recent sheet files in step with the preference store and the sprite sheet
 * tester. The constructor reads the stored list and records which files are missing. Each
 * successful load then moves the shown file to the front through change(). change() edits the list
 * in memory, or through updateRecentFiles when there is a store, and always emits changed. m_gone
 * caches which files have gone and is refreshed only by the constructor and recheckFiles, so
 * entriesAfter never queries the disk.
 */
#include "ui/sprite_sheet_tester/recent_sheets.h"

#include "base/log.h"
#include "platform/recent_file_store.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrel {

RecentSheets::RecentSheets(PreferenceStore* store, SpriteSheetTesterScreenState& tester,
                           QObject* parent)
    : QObject(parent), m_store(store), m_tester(tester) {
    // Without a store, m_list stays default-constructed and lives for this run only.
    if (m_store != nullptr) {
        m_list = loadRecentFiles(*m_store);
    }
    m_gone = goneFiles();
    connect(&m_tester, &SpriteSheetTesterScreenState::loadFinished, this, [this](bool ok) {
        if (ok) {
            rememberShownFile();
        }
    });
}

std::vector<ImageSource> RecentSheets::entriesAfter(const std::vector<ImageSource>& listed) const {
    std::vector<ImageSource> entries;
    for (const QString& path : m_list.paths()) {
        // Files the tester already shows are skipped, so each file appears once. With listed
        // holding file /a.png and recent paths [/a.png, /b.png], only /b.png is returned.
        const bool shown = std::any_of(listed.begin(), listed.end(), [&](const ImageSource& s) {
            return !s.isAsset && s.filePath == path;
        });
        if (shown) {
            continue;
        }
        ImageSource source = ImageSource::file(path);
        if (m_gone.contains(path)) {
            source.displayName += kMissingSuffix;
        }
        entries.push_back(std::move(source));
    }
    return entries;
}

QStringList RecentSheets::goneFiles() const {
    QStringList gone;
    for (const QString& path : m_list.paths()) {
        if (!QFileInfo::exists(path)) {
            gone << path;
        }
    }
    return gone;
}

void RecentSheets::recheckFiles() {
    bool differs = false;
    if (m_store != nullptr) {
        // Files opened in another window since are listed too.
        m_store->reload();
        RecentFileList stored = loadRecentFiles(*m_store);
        differs = stored.paths() != m_list.paths();
        m_list = std::move(stored);
    }
    QStringList gone = goneFiles();
    // changed fires only if the stored paths or the missing set differ from before; an identical
    // recheck stays silent.
    if (differs || gone != m_gone) {
        m_gone = std::move(gone);
        emit changed();
    }
}

void RecentSheets::noteChosen(const ImageSource& source) {
    // Acts only on a file source whose file no longer exists; assets, sources without a path, and
    // files still present are left to the load.
    if (source.isAsset || !source.filePath || QFileInfo::exists(*source.filePath)) {
        return;
    }
    if (m_list.contains(*source.filePath)) {
        const QString path = *source.filePath;
        change([&path](RecentFileList& list) { list.remove(path); });
    }
}

void RecentSheets::rememberShownFile() {
    const auto& shown = m_tester.selectedSource();
    if (!shown || shown->isAsset || !shown->filePath) {
        return;
    }
    // It has just loaded, so it is there.
    m_gone.removeAll(*shown->filePath);
    // A file already first is not re-added, so reloading the same sheet neither writes to the
    // store nor emits changed.
    if (m_list.paths().value(0) != *shown->filePath) {
        const QString path = *shown->filePath;
        change([&path](RecentFileList& list) { list.add(path); });
    }
}

void RecentSheets::change(const std::function<void(RecentFileList&)>& edit) {
    if (m_store == nullptr) {
        edit(m_list);
    } else if (const Status saved = updateRecentFiles(*m_store, m_list, edit); !saved) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to save recent files: ") + saved.error();
    }
    emit changed();
}

} // namespace tavrel
