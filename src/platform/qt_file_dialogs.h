#pragma once

#include "platform/file_dialogs.h"

namespace tavrel {

/// Native file dialogs.
class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const QString& title, const FileFilter& filter) override;
    QStringList openFiles(const QString& title, const FileFilter& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QString& startFolder, const FileFilter& filter) override;
    std::optional<QString> chooseFolder(const QString& title) override;
};

} // namespace tavrel
