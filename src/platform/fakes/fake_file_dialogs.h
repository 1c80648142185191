/*
 * Declares the test double for the file dialogs: public answer queues that a test fills before the
 * call, and public request logs that it inspects afterwards. Queues are deques because answers are
 * consumed from the front.
 */
#pragma once

#include "platform/file_dialogs.h"

#include <deque>
#include <vector>

namespace tavrel {

/// Answers dialogs from queues filled by the test; an empty queue means "cancelled".
class FakeFileDialogs : public FileDialogs {
public:
    struct SaveRequest {
        QString title;
        QString suggestedName;
        QString startFolder;
        FileFilter filter;
    };

    std::deque<std::optional<QString>> openFileAnswers;
    std::deque<QStringList> openFilesAnswers;
    std::deque<std::optional<QString>> saveFileAnswers;
    std::deque<std::optional<QString>> chooseFolderAnswers;

    // Filters of both openFile and openFiles calls, in call order.
    std::vector<FileFilter> openFileFilters;
    // Every argument of each saveFile call, so a test can check the suggested name and start
    // folder.
    std::vector<SaveRequest> saveRequests;
    struct FolderRequest {
        QString title;
        QString startFolder;
    };
    std::vector<FolderRequest> folderRequests;

    std::optional<QString> openFile(const QString& title, const FileFilter& filter) override;
    QStringList openFiles(const QString& title, const FileFilter& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QString& startFolder, const FileFilter& filter) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
};

} // namespace tavrel
