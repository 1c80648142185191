/*
 * Starts the whole window with fake services and the bundled assets, then checks the first screen.
 * The first bundled sheet loads with a guessed grid. A file picked through the fake dialog goes to
 * the list and is shown. A file that cannot be decoded leaves the previous sheet on screen. Each
 * step waits on loadFinished before it reads the state.
 */
#include "app/sprite_sheet_tester_app.h"
#include "platform/fakes/fake_services.h"
#include "platform/resource_asset_bundle.h"
#include "ui/common/message_bar.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

bool waitForLoad(SpriteSheetTesterScreenState& state) {
    QSignalSpy spy(&state, &SpriteSheetTesterScreenState::loadFinished);
    // The first argument of the first emission is the load's success flag, so a failed load
    // returns false as a timeout does.
    return spy.wait(10000) && spy.first().first().toBool();
}

TEST(AppStart, OpensWithTheFirstBundledSheetAndLoadsAPickedFile) {
    FakeServices fakes;
    ResourceAssetBundle assets;
    Services services = fakes.services();
    services.assets = &assets;
    services.messages = nullptr; // the window's own message bar
    // Theme mode 2 is the dark one, as darkThemeShown confirms below.
    fakes.preferences.setInt(QStringLiteral("theme_mode"), 2);

    SpriteSheetTesterApp app(services);
    app.show();
    auto& tester = app.testerScreen();
    auto& state = tester.state();
    ASSERT_TRUE(waitForLoad(state));

    EXPECT_EQ(app.windowTitle(), "Tavrel");
    EXPECT_TRUE(app.darkThemeShown());
    EXPECT_EQ(app.screens().currentWidget(), &tester);
    EXPECT_NE(tester.findChild<QLabel*>(QStringLiteral("titleLogo")), nullptr);

    ASSERT_GE(state.imageSources().size(), 1u);
    EXPECT_EQ(state.imagePath(), state.imageSources().front().assetPath);
    EXPECT_FALSE(state.image().isNull());
    EXPECT_FALSE(state.frames()->empty());
    EXPECT_TRUE(app.messageBar().text().startsWith("Auto-detected grid: "));
    auto* button = tester.findChild<QPushButton*>(QStringLiteral("frameSelectionButton"));
    EXPECT_TRUE(button->isEnabled());

    // A picked file goes to the top of the list and is shown.
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.png");
    QImage picture(192, 256, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path, "PNG"));
    // The fake dialog gives out queued answers, so the path is queued before the click that opens
    // the dialog.
    fakes.fileDialogs.openFileAnswers.push_back(path);
    tester.findChild<QPushButton*>(QStringLiteral("pickFileButton"))->click();
    ASSERT_TRUE(waitForLoad(state));
    EXPECT_EQ(state.image().size(), QSize(192, 256));
    // 192x256 divides into 3 columns and 4 rows of 64x64 cells, as the message below reports.
    EXPECT_EQ(state.columns(), 3);
    EXPECT_EQ(state.rows(), 4);
    EXPECT_EQ(tester.findChild<QComboBox*>(QStringLiteral("imageList"))->currentText(),
              "sheet.png");
    EXPECT_EQ(app.messageBar().text(), "Auto-detected grid: 3 x 4 (64x64 frames)");

    // A broken file is reported in the bar and the sheet stays.
    const QString broken = dir.filePath("broken.png");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    fakes.fileDialogs.openFileAnswers.push_back(broken);
    tester.findChild<QPushButton*>(QStringLiteral("pickFileButton"))->click();
    // waitForLoad would return false for this failed load, so a plain spy waits for the signal
    // whatever its flag.
    QSignalSpy spy(&state, &SpriteSheetTesterScreenState::loadFinished);
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_TRUE(app.messageBar().text().startsWith("Failed to load image. "));
    EXPECT_EQ(state.image().size(), QSize(192, 256));
}

} // namespace
} // namespace tavrel
