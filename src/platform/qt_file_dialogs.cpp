#include "platform/qt_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace tavrel {

namespace {
QString filterText(const FileFilter& f) {
    if (f.patterns.isEmpty()) {
        return {};
    }
    return QStringLiteral("%1 (%2)").arg(f.label, f.patterns.join(QLatin1Char(' ')));
}
QWidget* parentWindow() {
    return QApplication::activeWindow();
}
} // namespace

std::optional<QString> QtFileDialogs::openFile(const QString& title, const FileFilter& filter) {
    const QString path =
        QFileDialog::getOpenFileName(parentWindow(), title, QString(), filterText(filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

QStringList QtFileDialogs::openFiles(const QString& title, const FileFilter& filter) {
    return QFileDialog::getOpenFileNames(parentWindow(), title, QString(), filterText(filter));
}

std::optional<QString> QtFileDialogs::saveFile(const QString& title, const QString& suggestedName,
                                               const QString& startFolder,
                                               const FileFilter& filter) {
    const QString start =
        startFolder.isEmpty() ? suggestedName : QDir(startFolder).filePath(suggestedName);
    const QString path =
        QFileDialog::getSaveFileName(parentWindow(), title, start, filterText(filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> QtFileDialogs::chooseFolder(const QString& title) {
    const QString path = QFileDialog::getExistingDirectory(parentWindow(), title);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace tavrel
