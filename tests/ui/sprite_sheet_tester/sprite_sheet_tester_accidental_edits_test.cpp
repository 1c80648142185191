// The sprite sheet tester changes the user's work only when asked: a wheel turned over a control on
// the way elsewhere, and the undo key after a submitted field, do what the user meant.

#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"

#include "platform/fakes/fake_services.h"
#include "support/turn_wheel.h"
#include "ui/sprite_sheet_tester/parameter_panel.h"
#include "ui/sprite_sheet_tester/parameter_panel_field.h"
#include "ui/sprite_sheet_tester/parameter_panel_slider.h"
#include "ui/sprite_sheet_tester/slider_row.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using testing::manifest;
using testing::pngBytes;
using testing::turnWheel;
using testing::waitForLoad;

class AccidentalEditsTest : public ::testing::Test {
protected:
    FakeServices fakes;
    std::unique_ptr<SpriteSheetTesterScreen> screen;

    /// A shown sprite sheet tester over two bundled 192 x 256 sheets, small enough that the
    /// parameter panel scrolls.
    void SetUp() override {
        fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        const QStringList keys = {QStringLiteral("assets/sprites/a.png"),
                                  QStringLiteral("assets/sprites/b.png")};
        for (const QString& key : keys) {
            fakes.assets.files.insert(key, pngBytes(192, 256));
        }
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest(keys));
        screen = std::make_unique<SpriteSheetTesterScreen>(fakes.services(), [] {});
        ASSERT_TRUE(waitForLoad(state()));
        screen->resize(1000, 560);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    SpriteSheetTesterScreenState& state() { return screen->state(); }
    ParameterPanel* panel() { return screen->findChild<ParameterPanel*>(); }
    SliderRow* row(SliderField field) { return panel()->sliderRow(field); }
    QScrollBar* panelScrollBar() {
        return screen->findChild<QScrollArea*>(QStringLiteral("parameterScroll"))
            ->verticalScrollBar();
    }
};

TEST_F(AccidentalEditsTest, WheelOverUnfocusedControlsScrollsThePanelAndChangesNothing) {
    ASSERT_GT(panelScrollBar()->maximum(), 0) << "the panel must be taller than its view";
    const GridParams grid = state().grid();
    const auto entries = state().undoStack().size();
    auto* slider = row(SliderField::SheetOffsetY)->slider();
    ASSERT_FALSE(slider->hasFocus());

    turnWheel(slider, 3);
    turnWheel(panel()->columnsRow()->slider());
    EXPECT_EQ(state().grid(), grid);
    EXPECT_EQ(state().undoStack().size(), entries);
    // A wheel-focus policy would hand the control the focus, and the wheel, at once.
    EXPECT_NE(slider->focusPolicy(), Qt::WheelFocus);
    EXPECT_GT(panelScrollBar()->value(), 0) << "the wheel scrolls the panel instead";

    // The sheet list: no other sheet, no reload.
    auto* list = screen->findChild<QComboBox*>(QStringLiteral("imageList"));
    ASSERT_EQ(list->currentIndex(), 0);
    EXPECT_NE(list->focusPolicy(), Qt::WheelFocus);
    turnWheel(list);
    QTest::qWait(50);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(state().selectedSource()->assetPath, QStringLiteral("assets/sprites/a.png"));
    EXPECT_EQ(state().grid(), grid);
}

TEST_F(AccidentalEditsTest, WheelBurstOnAFocusedSliderIsOneUndoStep) {
    auto* slider = row(SliderField::SheetOffsetX)->slider();
    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    const auto entries = state().undoStack().size();
    const int scrolled = panelScrollBar()->value();

    for (int i = 0; i < 3; ++i) {
        turnWheel(slider);
    }
    EXPECT_NE(state().sheetOffsetX(), 0.0) << "a focused slider takes the wheel";
    EXPECT_EQ(panelScrollBar()->value(), scrolled) << "and the panel stays put";
    // The burst ends when the wheel rests (or the focus leaves): one entry for all of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slider->isInGesture(); }, 5000));
    EXPECT_EQ(state().undoStack().size(), entries + 1);

    state().undo();
    EXPECT_EQ(state().sheetOffsetX(), 0.0);
    EXPECT_EQ(row(SliderField::SheetOffsetX)->field()->text(), QStringLiteral("0"));
}

TEST_F(AccidentalEditsTest, UndoKeyAfterASubmitUndoesTheGridAndRefillsTheField) {
    auto* field = row(SliderField::FrameWidth)->field();
    const double before = state().frameWidth();
    ASSERT_EQ(before, 64.0);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("100"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(state().frameWidth(), 100.0);

    // The field still has the focus; the key goes to the history all the same.
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state().frameWidth(), before);
    EXPECT_EQ(field->text(), QStringLiteral("64"));
    EXPECT_EQ(row(SliderField::FrameWidth)->slider()->view().position, before);

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(state().frameWidth(), 100.0);
    EXPECT_EQ(field->text(), QStringLiteral("100"));
}

TEST_F(AccidentalEditsTest, UndoKeyWhileTypingUndoesOnlyTheTyping) {
    auto* field = row(SliderField::FrameHeight)->field();
    state().changeSliderField(SliderField::SheetOffsetX, 5);
    const GridParams grid = state().grid();
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, QStringLiteral("9"));
    ASSERT_EQ(field->text(), QStringLiteral("649"));

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("64"));
    EXPECT_EQ(state().grid(), grid);

    // Typed text does not survive an undo of the history.
    QTest::keyClicks(field, QStringLiteral("7"));
    panel()->undoButton()->click();
    EXPECT_EQ(state().sheetOffsetX(), 0.0);
    EXPECT_EQ(field->text(), QStringLiteral("64"));
}

} // namespace
} // namespace tavrel
