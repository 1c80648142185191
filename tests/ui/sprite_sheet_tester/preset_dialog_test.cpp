/*
 * Tests the save-preset dialog and the load-preset sheet as standalone widgets, using QSignalSpy
 * to record the signals they emit. For the dialog it checks title, hint, focus and labels, and
 * that Save emits nameAccepted only for a trimmed, non-blank name, while Cancel rejects. For the
 * sheet it checks that it lists the presets with their subtitles and closes from the shaded
 * backdrop. It also checks that a row click, the arrow or delete each emits its signal for the
 * right preset and closes the sheet.
 */
#include "model/preset.h"
#include "ui/sprite_sheet_tester/preset_sheet.h"
#include "ui/sprite_sheet_tester/preset_sheet_row.h"
#include "ui/sprite_sheet_tester/save_preset_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(SavePresetDialogTest, ShowsTitleHintAndTakesFocus) {
    SavePresetDialog dialog;
    dialog.open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Preset"));
    EXPECT_EQ(dialog.nameField()->placeholderText(),
              QStringLiteral("e.g., 32x32 Grid, 64x64 Standard"));
    EXPECT_TRUE(dialog.nameField()->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), dialog.nameField());
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.saveButton()->text(), QStringLiteral("Save"));
    bool labelled = false;
    // The label must also be the field's buddy, so that its mnemonic moves focus to the name
    // field.
    for (const auto* label : dialog.findChildren<QLabel*>()) {
        labelled |=
            label->text() == QStringLiteral("Preset Name") && label->buddy() == dialog.nameField();
    }
    EXPECT_TRUE(labelled);
}

TEST(SavePresetDialogTest, SaveAcceptsOnlyANameThatIsNotBlank) {
    struct Case {
        QString typed;
        std::optional<QString> saved;
    };
    // Blank covers empty text, spaces and other whitespace. Surrounding spaces are trimmed from
    // the saved name, so "  32x32 Grid  " saves as "32x32 Grid".
    const Case cases[] = {
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("\t \n"), std::nullopt},
        {QStringLiteral("  32x32 Grid  "), QStringLiteral("32x32 Grid")},
        {QStringLiteral("a"), QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A new dialog and spy for each case, so emissions never add up across cases.
        SavePresetDialog dialog;
        QSignalSpy accepted(&dialog, &SavePresetDialog::nameAccepted);
        dialog.open();
        dialog.nameField()->setText(c.typed);
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        if (c.saved) {
            ASSERT_EQ(accepted.size(), 1);
            // The first emission's argument list, then its first argument, which is the name.
            EXPECT_EQ(accepted.first().first().toString(), *c.saved);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
        } else {
            EXPECT_TRUE(accepted.isEmpty());
            EXPECT_TRUE(dialog.isVisible()) << "a blank name keeps the dialog open";
        }
    }
}

TEST(SavePresetDialogTest, SaveWithABlankNameLeavesTheFocusInTheNameField) {
    SavePresetDialog dialog;
    QSignalSpy accepted(&dialog, &SavePresetDialog::nameAccepted);
    dialog.open();
    // hasFocus is only true in the active window, so the test waits for activation first.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.nameField()->hasFocus());
    // What is typed next is the name.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Walk"));
    EXPECT_EQ(dialog.nameField()->text(), QStringLiteral("Walk"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    ASSERT_EQ(accepted.size(), 1);
}

TEST(SavePresetDialogTest, CancelSavesNothing) {
    SavePresetDialog dialog;
    QSignalSpy accepted(&dialog, &SavePresetDialog::nameAccepted);
    // Cancel must still finish the dialog exactly once, with the result Rejected.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    QTest::keyClicks(dialog.nameField(), QStringLiteral("Walk"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(accepted.isEmpty());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Frame height is fixed at 64, so only width, columns and rows vary between presets.
SpriteSheetPreset preset(const QString& id, const QString& name, double frameWidth,
                         std::int64_t columns, std::int64_t rows) {
    SpriteSheetPreset p;
    p.id = id;
    p.name = name;
    p.frameWidth = frameWidth;
    p.frameHeight = 64.0;
    p.columns = columns;
    p.rows = rows;
    return p;
}

class PresetSheetTest : public ::testing::Test {
protected:
    QWidget window;
    // Two presets share a name containing markup, and one has a fractional width. The rows are
    // therefore told apart by position and id, not by name.
    std::vector<SpriteSheetPreset> presets{
        preset(QStringLiteral("1"), QStringLiteral("Walk <b>"), 32.7, 3, 4),
        preset(QStringLiteral("2"), QStringLiteral("Big"), 128.0, 8, 1),
        preset(QStringLiteral("3"), QStringLiteral("Walk <b>"), 16.0, 2, 2),
    };
    void SetUp() override { window.resize(800, 600); }
};

TEST_F(PresetSheetTest, ListsEveryPresetInOrderWithItsSubtitle) {
    PresetSheet sheet(presets, &window);
    sheet.open();
    ASSERT_EQ(sheet.rowCount(), 3);
    // The width 32.7 shows as 32, not rounded up to 33. The grid reads columns x rows.
    const QString subtitles[] = {QStringLiteral("3x4 grid, 32x64 frames"),
                                 QStringLiteral("8x1 grid, 128x64 frames"),
                                 QStringLiteral("2x2 grid, 16x64 frames")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet.row(i)->title()->text(), presets[static_cast<size_t>(i)].name);
        // Plain text, so "<b>" appears literally instead of making the title bold.
        EXPECT_EQ(sheet.row(i)->title()->textFormat(), Qt::PlainText);
        EXPECT_EQ(sheet.row(i)->subtitle()->text(), subtitles[i]);
    }
    bool heading = false;
    for (const auto* label : sheet.findChildren<QLabel*>()) {
        heading |= label->text() == QStringLiteral("Load Preset") && label->font().bold();
    }
    EXPECT_TRUE(heading);
    // The page behind is shaded over its whole area, and a click on it closes the sheet.
    ASSERT_NE(sheet.scrim(), nullptr);
    // The backdrop covers the whole parent window.
    EXPECT_EQ(sheet.scrim()->geometry(), window.rect());
    QTest::mouseClick(sheet.scrim(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // Closing removes the backdrop, so scrim() returns null afterwards.
    EXPECT_EQ(sheet.scrim(), nullptr);
    // Along the bottom of the window, as wide as it.
    EXPECT_EQ(sheet.geometry().bottom(), window.geometry().bottom());
    EXPECT_EQ(sheet.width(), window.width());
}

TEST_F(PresetSheetTest, RowClickArrowAndDeleteEachActOnTheirPresetAndClose) {
    enum class Action { Row, Arrow, Delete };
    struct Case {
        Action action;
        int row;
    };
    // Each action targets a different row, so a wrong row index would show up as the wrong preset
    // or id.
    for (const Case c : {Case{Action::Row, 1}, Case{Action::Arrow, 2}, Case{Action::Delete, 0}}) {
        SCOPED_TRACE(c.row);
        PresetSheet sheet(presets, &window);
        QSignalSpy loads(&sheet, &PresetSheet::loadRequested);
        QSignalSpy deletes(&sheet, &PresetSheet::deleteRequested);
        sheet.open();
        PresetSheetRow* row = sheet.row(c.row);
        switch (c.action) {
        case Action::Row:
            // A click on the subtitle counts as a click on the row.
            QTest::mouseClick(row->subtitle(), Qt::LeftButton);
            break;
        case Action::Arrow:
            QTest::mouseClick(row->arrowButton(), Qt::LeftButton);
            break;
        case Action::Delete:
            QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
            break;
        }
        const auto& expected = presets[static_cast<size_t>(c.row)];
        if (c.action == Action::Delete) {
            EXPECT_TRUE(loads.isEmpty());
            ASSERT_EQ(deletes.size(), 1);
            // Delete carries only the preset's id, while loading carries the whole preset value.
            EXPECT_EQ(deletes.first().first().toString(), expected.id);
        } else {
            EXPECT_TRUE(deletes.isEmpty());
            ASSERT_EQ(loads.size(), 1);
            EXPECT_EQ(loads.first().first().value<SpriteSheetPreset>(), expected);
        }
        EXPECT_FALSE(sheet.isVisible());
    }
}

} // namespace
} // namespace tavrel
