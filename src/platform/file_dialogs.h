#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrel {

/// One file-type filter of a dialog: its label and its patterns ("*.png").
struct FileFilter {
    QString label;
    QStringList patterns;
};

/// The platform's file dialogs. Every call returns nothing when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> openFile(const QString& title, const FileFilter& filter) = 0;
    virtual QStringList openFiles(const QString& title, const FileFilter& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                            const QString& startFolder,
                                            const FileFilter& filter) = 0;
    /// startFolder: where the dialog opens; empty leaves that to the platform.
    virtual std::optional<QString> chooseFolder(const QString& title,
                                                const QString& startFolder = QString()) = 0;
};

} // namespace tavrel
