#pragma once

#include "platform/file_dialogs.h"

#include <QFileDialog>

namespace tavrel {

/// The filter text a Qt file dialog takes: the label and, in parentheses, the patterns.
QString qtNameFilter(const FileFilter& filter);
/// Dialog options for the filter: a label that already lists its patterns in parentheses
/// ("Files (*.png,*.jpg,*.jpeg)") is shown alone, not followed by the patterns again.
QFileDialog::Options qtFilterOptions(const FileFilter& filter);
/// The extension a save dialog adds to a name typed without one: that of the filter's first
/// pattern when it is of the form "*.ext", else none.
QString qtDefaultSuffix(const FileFilter& filter);

/// Native file dialogs.
class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const QString& title, const FileFilter& filter) override;
    QStringList openFiles(const QString& title, const FileFilter& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QString& startFolder, const FileFilter& filter) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
};

} // namespace tavrel
