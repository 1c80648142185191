#pragma once

#include "app/sprite_sheet_tester_app.h"
#include "platform/fakes/fake_services.h"
#include "ui/frame_sequence/create_sequence_dialog.h"
#include "ui/frame_sequence/frame_selection_card.h"
#include "ui/frame_sequence/frame_sequence_screen.h"
#include "ui/frame_sequence/frame_sequence_screen_state.h"
#include "ui/frame_sequence/frame_strip_view.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel::testing {

/// The whole window over fakes, showing one bundled 192 x 256 sheet cut into the default
/// 3 x 4 grid, with the frame sequence screen opened from the sprite sheet tester's bottom button.
class FrameSequenceTest : public ::testing::Test {
protected:
    FakeServices fakes;
    std::unique_ptr<SpriteSheetTesterApp> app;

    void SetUp() override {
        fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        const QString key = QStringLiteral("assets/sprites/sheet.png");
        fakes.assets.files.insert(key, pngBytes(192, 256));
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest({key}));
        app = std::make_unique<SpriteSheetTesterApp>(fakes.services());
        app->resize(1280, 900);
        ASSERT_TRUE(waitForLoad(testerScreen()));
        app->show();
        QCoreApplication::processEvents();
        openScreen();
    }

    void openScreen() {
        app->testerScreen().openFrameSequenceScreen();
        ASSERT_NE(screen(), nullptr);
        // Let the layout settle so tiles sit where they are painted.
        QCoreApplication::processEvents();
    }

    SpriteSheetTesterScreenState& testerScreen() { return app->testerScreen().state(); }
    FrameSequenceScreen* screen() {
        return qobject_cast<FrameSequenceScreen*>(app->screens().currentWidget());
    }
    FrameSequenceScreenState& state() { return screen()->state(); }
    FrameSelectionCard* selection() { return screen()->selectionCard(); }

    /// Clicks tile i of the strip, scrolled into sight first.
    void tap(std::int64_t i, Qt::KeyboardModifiers modifiers = {}) {
        FrameStripView* strip = selection()->strip();
        strip->scrollToTile(i);
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, modifiers,
                          strip->tileRect(i).center());
    }

    /// Presses "Create Sequence", types the name and presses "Create".
    void createSequence(const QString& name) {
        QTest::mouseClick(selection()->createButton(), Qt::LeftButton);
        CreateSequenceDialog* dialog = selection()->createDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->nameField()->setText(name);
        QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    /// Lets replaced screens and widgets be deleted.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

} // namespace tavrel::testing
