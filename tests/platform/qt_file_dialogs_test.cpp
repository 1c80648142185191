/*
 * Tests for QtFileDialogs: qtDefaultSuffix takes the suffix from the first pattern of the form
 * "*.ext", and saveFile appends it to a name typed without one. The second test drives a real
 * modal save dialog, scheduling a timer that fills in its name field and accepts it.
 */
#include "platform/qt_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(QtFileDialogs, DefaultSuffixComesFromTheFirstSimplePattern) {
    const struct {
        QStringList patterns;
        const char* suffix;
    } cases[] = {
        {{"*.zip"}, "zip"}, {{"*.png", "*.jpg"}, "png"}, {{}, ""},
        {{"*"}, ""},        {{"frame_*.png"}, ""},       {{"*.*"}, ""},
        {{"*.p?g"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qtDefaultSuffix({QStringLiteral("Files"), c.patterns}), QLatin1String(c.suffix))
            << c.patterns.join(QLatin1Char(' ')).toStdString();
    }
}

/// Types name into the save dialog once it is shown and accepts it.
void answerSaveDialogWith(const QString& name) {
    // A zero-delay timer fires once an event loop runs, which is inside the modal dialog's own
    // loop, so the active modal widget is the dialog.
    QTimer::singleShot(0, [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The field is found by its object name, so this only works with Qt's widget-based dialog,
        // not a native one.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(QtFileDialogs, SaveAddsTheFilterExtensionToANameTypedWithoutOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FileFilter zip{QStringLiteral("ZIP files"), {QStringLiteral("*.zip")}};
    QtFileDialogs dialogs;
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"pictures", "pictures.zip"}, {"pictures.zip", "pictures.zip"}};
    // The answer is scheduled before each saveFile call, because saveFile does not return until
    // the dialog closes.
    for (const auto& c : cases) {
        answerSaveDialogWith(QLatin1String(c.typed));
        const std::optional<QString> path = dialogs.saveFile(
            QStringLiteral("Save ZIP File"), QStringLiteral("images.zip"), dir.path(), zip);
        ASSERT_TRUE(path.has_value()) << c.typed;
        // cleanPath normalises separators and redundant parts before the comparison.
        EXPECT_EQ(QDir::cleanPath(*path).toStdString(),
                  QDir(dir.path()).filePath(QLatin1String(c.saved)).toStdString());
    }
}

} // namespace
} // namespace tavrel
