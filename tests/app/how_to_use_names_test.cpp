// "How to Use" names controls by the texts they show: each quoted name must be the text, tool
// tip or menu entry of a control the program really has, on the screens the lines speak of.
#include "app/sprite_sheet_tester_app.h"
#include "platform/fakes/fake_services.h"
#include "ui/settings/how_to_use_dialog.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// What a button or menu entry shows: "&&" in its text is one "&", a lone "&" marks a shortcut.
QString shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

QSet<QString> controlTexts() {
    QSet<QString> texts;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << shown(button->text());
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text().trimmed(); // a label shows "&" as it is
        }
        texts << w->toolTip();
        for (QAction* action : w->actions()) {
            texts << shown(action->text());
        }
        for (QAction* action : w->findChildren<QAction*>()) {
            texts << shown(action->text());
        }
    }
    // Labels often carry a colon or a value after the name.
    QSet<QString> withoutValues = texts;
    for (const QString& text : std::as_const(texts)) {
        withoutValues << text.section(QLatin1Char(':'), 0, 0).trimmed();
    }
    return withoutValues;
}

TEST(HowToUse, EveryQuotedNameIsAControlOfTheProgram) {
    FakeServices fakes;
    fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
    fakes.preferences.values.insert(QStringLiteral("auto_save_enabled"), false);
    const QString key = QStringLiteral("assets/sprites/sheet.png");
    fakes.assets.files.insert(key, testing::pngBytes(192, 256));
    fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), testing::manifest({key}));
    SpriteSheetTesterApp app(fakes.services());
    SpriteSheetTesterScreenState& state = app.testerScreen().state();
    ASSERT_TRUE(testing::waitForLoad(state));
    state.createSequence(FrameSequence{QStringLiteral("1"), QStringLiteral("walk"), {0, 1, 2}, {}});
    app.show();

    // Every screen the lines speak of, opened as a user opens them.
    app.testerScreen().openFrameSequenceScreen();
    QCoreApplication::processEvents();
    auto* advanced = app.findChild<QPushButton*>(QStringLiteral("advancedButton"));
    ASSERT_NE(advanced, nullptr);
    advanced->click();
    QCoreApplication::processEvents();
    app.testerScreen().openBatchConverter();
    QCoreApplication::processEvents();
    const QSet<QString> texts = controlTexts();

    const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    int names = 0;
    for (const auto& group : HowToUseDialog::groups()) {
        for (const QString& line : group.lines) {
            for (const auto& match : quoted.globalMatch(line)) {
                ++names;
                EXPECT_TRUE(texts.contains(match.captured(1)))
                    << match.captured(1).toStdString() << " in: " << line.toStdString();
            }
        }
    }
    EXPECT_GT(names, 0);
}

} // namespace
} // namespace tavrel
