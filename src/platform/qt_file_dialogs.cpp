#include "platform/qt_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace tavrel {

namespace {
QWidget* parentWindow() {
    return QApplication::activeWindow();
}
} // namespace

QString qtNameFilter(const FileFilter& f) {
    if (f.patterns.isEmpty()) {
        return {};
    }
    // The dialog matches the names against the last parenthesised list, so the patterns go
    // last even when the label lists them in its own way.
    return QStringLiteral("%1 (%2)").arg(f.label, f.patterns.join(QLatin1Char(' ')));
}

QFileDialog::Options qtFilterOptions(const FileFilter& f) {
    const QString label = f.label.trimmed();
    const bool listsPatterns = !f.patterns.isEmpty() && label.endsWith(QLatin1Char(')')) &&
                               label.contains(QLatin1Char('('));
    // Hiding the details drops the last parenthesised list, which leaves the label as given.
    return listsPatterns ? QFileDialog::HideNameFilterDetails : QFileDialog::Options();
}

QString qtDefaultSuffix(const FileFilter& f) {
    // "*.png" gives "png"; a pattern such as "*" or "frame_*.png" gives none.
    if (f.patterns.isEmpty()) {
        return {};
    }
    const QString& first = f.patterns.constFirst();
    if (!first.startsWith(QLatin1String("*.")) || first.size() < 3 ||
        first.indexOf(QLatin1Char('*'), 1) >= 0 || first.contains(QLatin1Char('?'))) {
        return {};
    }
    return first.mid(2);
}

std::optional<QString> QtFileDialogs::openFile(const QString& title, const FileFilter& filter) {
    const QString path = QFileDialog::getOpenFileName(
        parentWindow(), title, QString(), qtNameFilter(filter), nullptr, qtFilterOptions(filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

QStringList QtFileDialogs::openFiles(const QString& title, const FileFilter& filter) {
    return QFileDialog::getOpenFileNames(parentWindow(), title, QString(), qtNameFilter(filter),
                                         nullptr, qtFilterOptions(filter));
}

std::optional<QString> QtFileDialogs::saveFile(const QString& title, const QString& suggestedName,
                                               const QString& startFolder,
                                               const FileFilter& filter) {
    const QString start =
        startFolder.isEmpty() ? suggestedName : QDir(startFolder).filePath(suggestedName);
    QFileDialog dialog(parentWindow(), title, start, qtNameFilter(filter));
    dialog.setOptions(qtFilterOptions(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the filter's, and the dialog asks before that
    // file is replaced.
    dialog.setDefaultSuffix(qtDefaultSuffix(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> QtFileDialogs::chooseFolder(const QString& title,
                                                   const QString& startFolder) {
    const QString path = QFileDialog::getExistingDirectory(parentWindow(), title, startFolder);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace tavrel
