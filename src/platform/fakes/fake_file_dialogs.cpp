/*
 * Test answers for file dialogs. Each call logs what it was asked with, then takes the next queued
 * answer, or the cancelled value when that queue is empty. Both open calls log into the same
 * filter list.
 */
#include "platform/fakes/fake_file_dialogs.h"

namespace tavrel {

namespace {
// Moves the front answer out so that each queued answer is used exactly once; `empty` stands for a
// cancelled dialog.
template <class T> T takeFront(std::deque<T>& q, T empty) {
    if (q.empty()) {
        return empty;
    }
    T v = std::move(q.front());
    q.pop_front();
    return v;
}
} // namespace

std::optional<QString> FakeFileDialogs::openFile(const QString&, const FileFilter& filter) {
    openFileFilters.push_back(filter);
    return takeFront<std::optional<QString>>(openFileAnswers, std::nullopt);
}

// An empty list is the cancelled answer for a multi-file dialog.
QStringList FakeFileDialogs::openFiles(const QString&, const FileFilter& filter) {
    openFileFilters.push_back(filter);
    return takeFront<QStringList>(openFilesAnswers, {});
}

std::optional<QString> FakeFileDialogs::saveFile(const QString& title, const QString& suggestedName,
                                                 const QString& startFolder,
                                                 const FileFilter& filter) {
    saveRequests.push_back({title, suggestedName, startFolder, filter});
    return takeFront<std::optional<QString>>(saveFileAnswers, std::nullopt);
}

std::optional<QString> FakeFileDialogs::chooseFolder(const QString& title,
                                                     const QString& startFolder) {
    folderRequests.push_back({title, startFolder});
    return takeFront<std::optional<QString>>(chooseFolderAnswers, std::nullopt);
}

} // namespace tavrel
