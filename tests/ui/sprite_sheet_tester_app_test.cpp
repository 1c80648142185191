/*
 * Checks the app against fake services. One test writes theme preferences, builds the app, then
 * rewrites them and re-reads the theme through the state, expecting the application-wide palette
 * to follow. The other pushes a widget onto the screen stack and pops past it.
 */
#include "app/sprite_sheet_tester_app.h"

#include "app/sprite_sheet_tester_app_state.h"
#include "app/theme.h"
#include "platform/fakes/fake_services.h"
#include "screens/sprite_sheet_tester_screen.h"

#include <QApplication>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(AppTest, ReReadingTheThemeSwitchesTheWholeProgram) {
    FakeServices fakes;
    // With mode 1 the test expects a light theme and the stored green as highlight; mode 2 below
    // expects a dark one.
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
    // The stored red is not taken, so the highlight is expected to be 0xFF2196F3 instead.
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), 0xFF2196F3);
}

TEST(AppTest, ScreensStackOnTheWorkspaceAndPopBackToIt) {
    FakeServices fakes;
    SpriteSheetTesterApp app(fakes.services());
    auto* above = new QWidget;
    app.pushScreen(above);
    // pushScreen is expected to show the pushed widget at once.
    EXPECT_EQ(app.screens().currentWidget(), above);
    app.popScreen();
    EXPECT_EQ(app.screens().currentWidget(), static_cast<QWidget*>(&app.workspace()));
    app.popScreen(); // the workspace stays
    EXPECT_EQ(app.screens().count(), 1);
}

} // namespace
} // namespace tavrel
