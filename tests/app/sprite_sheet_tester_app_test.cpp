/*
 * Exercises the top-level window over fake services. Re-reading the theme restyles the whole
 * application palette, and the screen stack always keeps the tester at its base. The message bar
 * floats over the screens without changing their geometry and keeps clear of the bottom button. At
 * the minimum window size, the parameter controls stay horizontally in view. Each test builds its
 * own app from a fresh FakeServices.
 */
#include "app/sprite_sheet_tester_app.h"

#include "app/sprite_sheet_tester_app_state.h"
#include "platform/fakes/fake_services.h"
#include "ui/common/message_bar.h"
#include "ui/common/theme.h"
#include "ui/sprite_sheet_tester/parameter_panel.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(AppTest, ReReadingTheThemeSwitchesTheWholeProgram) {
    FakeServices fakes;
    fakes.preferences.setInt(QStringLiteral("theme_mode"), 1);
    fakes.preferences.setInt(QStringLiteral("primary_color"), 0xFF4CAF50);
    SpriteSheetTesterApp app(fakes.services());
    EXPECT_FALSE(app.darkThemeShown());
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), 0xFF4CAF50);

    fakes.preferences.setInt(QStringLiteral("theme_mode"), 2);
    fakes.preferences.setInt(QStringLiteral("primary_color"), 0xFFF44336); // not offered
    app.state().loadTheme();
    EXPECT_TRUE(app.darkThemeShown());
    EXPECT_TRUE(isDarkPalette(QApplication::palette()));
    // Because the stored colour is not offered, Highlight shows 0xFF2196F3, the same value the
    // state test pairs with Swatch::Blue.
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), 0xFF2196F3);
}

TEST(AppTest, ScreensStackOnTheSpriteSheetTesterAndPopBackToIt) {
    FakeServices fakes;
    SpriteSheetTesterApp app(fakes.services());
    auto* above = new QWidget;
    app.pushScreen(above);
    EXPECT_EQ(app.screens().currentWidget(), above);
    app.popScreen();
    EXPECT_EQ(app.screens().currentWidget(), static_cast<QWidget*>(&app.testerScreen()));
    app.popScreen(); // the tester stays
    // A count of 1 shows that the second pop removed nothing.
    EXPECT_EQ(app.screens().count(), 1);
}

TEST(AppTest, AMessageFloatsOverTheBottomWithoutMovingTheScreen) {
    FakeServices fakes;
    Services services = fakes.services();
    services.messages = nullptr; // the app's own bar
    SpriteSheetTesterApp app(services);
    app.resize(1000, 700);
    app.show();
    QCoreApplication::processEvents();
    // Recorded before any message shows, so the next check can prove that the bar lies over the
    // stack rather than taking layout space from it.
    const QRect screenArea = app.screens().geometry();

    app.messageBar().show(Message{QStringLiteral("Preset saved successfully"), 4000, {}, {}, {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(app.screens().geometry(), screenArea);
    // It sits just above the bottom button, so the button stays in view and can be pressed.
    const auto clearOfTheButton = [&app] {
        const QPushButton* button = app.testerScreen().bottomButton();
        const QRect buttonArea(button->mapTo(&app, QPoint(0, 0)), button->size());
        const QRect bar = app.messageBar().geometry();
        EXPECT_TRUE(app.messageBar().isVisible());
        EXPECT_TRUE(app.rect().contains(bar));
        EXPECT_FALSE(bar.intersects(buttonArea));
        // bottom()+1 is the first row below the bar, so the gap between the bar and the button's
        // top is exactly half a margin.
        EXPECT_EQ(bar.bottom() + 1, buttonArea.top() - MessageBar::kMargin / 2);
    };
    clearOfTheButton();

    // It follows the window.
    app.resize(800, 600);
    QCoreApplication::processEvents();
    clearOfTheButton();
    // At a window width of 800, the bar leaves at least kMargin free on each side.
    EXPECT_LE(app.messageBar().width(), 800 - 2 * MessageBar::kMargin);

    // Over a screen without such a button it keeps to the bottom edge.
    auto* above = new QWidget;
    app.pushScreen(above);
    app.messageBar().show(Message{QStringLiteral("Saved"), 4000, {}, {}, {}});
    QCoreApplication::processEvents();
    // With no bottom button, the bar ends kMargin above the window's 600-pixel bottom edge.
    EXPECT_EQ(app.messageBar().geometry().bottom() + 1, 600 - MessageBar::kMargin);
}

TEST(AppTest, AtItsMinimumSizeEveryParameterControlIsInView) {
    FakeServices fakes;
    fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
    const QString key = QStringLiteral("assets/sprites/sheet.png");
    fakes.assets.files.insert(key, testing::pngBytes(192, 256));
    fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), testing::manifest({key}));
    SpriteSheetTesterApp app(fakes.services());
    ASSERT_TRUE(testing::waitForLoad(app.testerScreen().state()));
    // Cells wider than the sheet allows, so that the grid warning shows too.
    app.testerScreen().state().changeSliderField(SliderField::FrameWidth, 100);
    app.show();
    // The resize is asserted to take effect, so the checks below run at the tightest layout.
    app.resize(app.minimumSizeHint());
    QCoreApplication::processEvents();
    ASSERT_EQ(app.size(), app.minimumSizeHint());

    auto* scroll = app.findChild<QScrollArea*>(QStringLiteral("parameterScroll"));
    auto* panel = app.findChild<ParameterPanel*>();
    const QRect view = scroll->viewport()->rect();
    // Only horizontal fit is checked: each control's left and right edges, mapped into the scroll
    // viewport, must lie inside it, and vertical position is left to scrolling.
    for (QWidget* control :
         std::initializer_list<QWidget*>{panel->resetButton(), panel->redoButton(),
                                         panel->autoDetectButton(), panel->gridWarning()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(control->isVisible());
        const QRect at(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        EXPECT_GE(at.left(), view.left());
        EXPECT_LE(at.right(), view.right());
    }
}

} // namespace
} // namespace tavrel
