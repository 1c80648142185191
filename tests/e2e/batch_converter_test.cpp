/*
 * Drives the batch conversion screen inside the whole window. The tester's batch button opens it,
 * two pictures are picked through the fake file dialog, a ZIP path is given to the fake save
 * dialog, and the test waits for runFinished. It then checks three things: the archive lands only
 * at the chosen path, the message bar offers to copy that path, and the back button returns to the
 * tester and takes the batch screen off the stack.
 */
#include "app/sprite_sheet_tester_app.h"
#include "platform/fakes/fake_services.h"
#include "platform/resource_asset_bundle.h"
#include "ui/batch_conversion/batch_conversion_screen.h"
#include "ui/batch_conversion/batch_conversion_screen_state.h"
#include "ui/common/message_bar.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(BatchConverterInTheWindow, ConvertsPickedPicturesAndGoesBackToTheSpriteSheetTester) {
    FakeServices fakes;
    ResourceAssetBundle assets;
    Services services = fakes.services();
    services.assets = &assets;
    services.messages = nullptr; // the window's own message bar
    QTemporaryDir dir;
    // Pointing the documents folder into the temporary folder lets the test check that no extra
    // copy of the ZIP is written there.
    fakes.folders.documents = dir.filePath(QStringLiteral("Documents"));

    SpriteSheetTesterApp app(services);
    app.show();
    auto& tester = app.testerScreen();
    tester.batchButton()->click();
    auto* batch = qobject_cast<BatchConversionScreen*>(app.screens().currentWidget());
    ASSERT_NE(batch, nullptr);
    EXPECT_NE(batch->findChild<QLabel*>(QStringLiteral("titleLogo")), nullptr);

    QStringList files;
    for (const auto& [name, size] :
         {std::pair{"walk.png", QSize(64, 32)}, {"hero.png", QSize(30, 10)}}) {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        files << dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(picture.save(files.back(), "PNG"));
    }
    // Answers are queued before each click, because the screen asks the fake dialogs when its
    // button is pressed.
    fakes.fileDialogs.openFilesAnswers.push_back(files);
    batch->selectButton()->click();
    const QString chosen = dir.filePath(QStringLiteral("pictures.zip"));
    fakes.fileDialogs.saveFileAnswers.push_back(chosen);
    QSignalSpy finished(&batch->state(), &BatchConversionScreenState::runFinished);
    batch->convertButton()->click();
    ASSERT_TRUE(finished.wait(30000));

    EXPECT_TRUE(QFile::exists(chosen));
    // The ZIP file is where it was saved and nowhere else.
    EXPECT_TRUE(QDir(fakes.folders.documents).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(app.messageBar().text(), "ZIP file saved: " + chosen);
    EXPECT_EQ(app.messageBar().actionLabel(), QStringLiteral("Copy Path"));
    app.messageBar().triggerAction();
    EXPECT_EQ(fakes.clipboard.content, chosen);

    batch->backButton()->click();
    EXPECT_EQ(app.screens().currentWidget(), &tester);
    // Flushing posted DeferredDelete events lets the removed batch screen go away before the stack
    // is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.screens().count(), 1);
}

} // namespace
} // namespace tavrel
