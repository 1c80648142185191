/*
 * Exercises the sprite sheet tester's parameter panel through its buttons, using the PanelTest
 * fixture. There, start() builds the state and panel, optionally with a sheet of a given size, and
 * fakes.messages collects the messages shown to the user. The tests check which buttons are
 * enabled with and without a sheet, undo and redo, auto-detect and reset, and the grid warning.
 * They also cover image scaling through the pixel and percent fields, saving the resized image,
 * and saving, loading and deleting presets.
 */
#include "ui/sprite_sheet_tester/parameter_panel_test_support.h"

#include "ui/sprite_sheet_tester/preset_sheet.h"
#include "ui/sprite_sheet_tester/preset_sheet_row.h"
#include "ui/sprite_sheet_tester/save_preset_dialog.h"
#include "ui/sprite_sheet_tester/scale_section.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace tavrel {
namespace {

using testing::PanelTest;
using testing::submit;

class PanelButtonsTest : public PanelTest {};

TEST_F(PanelButtonsTest, WithoutASheetOnlyTheHistoryButtonsAndResetCanAct) {
    start();
    EXPECT_TRUE(panel->resetButton()->isEnabled());
    EXPECT_FALSE(panel->undoButton()->isEnabled());
    EXPECT_FALSE(panel->redoButton()->isEnabled());
    EXPECT_FALSE(panel->savePresetButton()->isEnabled());
    EXPECT_FALSE(panel->loadPresetButton()->isEnabled());
    EXPECT_FALSE(panel->autoDetectButton()->isEnabled());
    EXPECT_TRUE(panel->gridWarning()->isHidden());
    EXPECT_FALSE(panel->scaleSection()->isVisible());

    // submit types and commits the text. Columns start at 3, so 5 is one undoable change, and undo
    // brings 3 back.
    submit(panel->columnsRow()->field(), QStringLiteral("5"));
    EXPECT_TRUE(panel->undoButton()->isEnabled());
    QTest::mouseClick(panel->undoButton(), Qt::LeftButton);
    EXPECT_EQ(state->columns(), 3);
    EXPECT_FALSE(panel->undoButton()->isEnabled());
    EXPECT_TRUE(panel->redoButton()->isEnabled());
    QTest::mouseClick(panel->redoButton(), Qt::LeftButton);
    EXPECT_EQ(state->columns(), 5);
    EXPECT_FALSE(panel->redoButton()->isEnabled());
}

TEST_F(PanelButtonsTest, HistoryButtonsFollowTheThemeTextColour) {
    start();
    // Only ButtonText changes. The history buttons' style sheets pick it up as a lowercase hex
    // colour.
    QPalette dark = panel->palette();
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    panel->setPalette(dark);
    EXPECT_TRUE(panel->undoButton()->styleSheet().contains(QStringLiteral("#eeeeee")));
    EXPECT_TRUE(panel->redoButton()->styleSheet().contains(QStringLiteral("#eeeeee")));
}

TEST_F(PanelButtonsTest, ASheetEnablesPresetsDetectionAndTheScaleSection) {
    start(QSize(64, 64));
    state->setAutoDetectEnabled(true);
    EXPECT_TRUE(panel->savePresetButton()->isEnabled());
    EXPECT_TRUE(panel->autoDetectButton()->isEnabled());
    EXPECT_FALSE(panel->loadPresetButton()->isEnabled());
    ScaleSection* scale = panel->scaleSection();
    EXPECT_TRUE(scale->isVisible());
    // At scale 1.0 there is nothing resized, so saving is off until the scale differs from 100%.
    EXPECT_FALSE(scale->saveResizedButton()->isEnabled()) << "scale 1.0";

    submit(scale->percentField(), QStringLiteral("150"));
    EXPECT_TRUE(scale->saveResizedButton()->isEnabled());
    submit(scale->percentField(), QStringLiteral("100"));
    EXPECT_FALSE(scale->saveResizedButton()->isEnabled());
}

TEST_F(PanelButtonsTest, AutoDetectAndResetAct) {
    start(QSize(128, 64));
    state->setAutoDetectEnabled(true);
    QTest::mouseClick(panel->autoDetectButton(), Qt::LeftButton);
    // Detection on a 128x64 sheet gives 2 columns by 1 row, and the columns field is refilled to
    // match.
    EXPECT_EQ(state->columns(), 2);
    EXPECT_EQ(state->rows(), 1);
    EXPECT_EQ(panel->columnsRow()->field()->text(), QStringLiteral("2"));

    // Reset returns to 3 columns by 4 rows, with frame sizes derived from the sheet: 128/3 floors
    // to 42 and 64/4 is 16.
    QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
    EXPECT_EQ(state->columns(), 3);
    EXPECT_EQ(state->rows(), 4);
    EXPECT_EQ(field(SliderField::FrameWidth)->text(), QStringLiteral("42"));
    EXPECT_EQ(field(SliderField::FrameHeight)->text(), QStringLiteral("16"));
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Parameters reset to defaults"));
}

TEST_F(PanelButtonsTest, AutoDetectShowsAsOffWhileDetectionIsSwitchedOff) {
    start(QSize(128, 64));
    state->setAutoDetectEnabled(false);
    EXPECT_FALSE(panel->autoDetectButton()->isEnabled());
    // While detection is off, the tooltip points to the Settings switch. Once it is on, the
    // tooltip is empty.
    EXPECT_TRUE(panel->autoDetectButton()->toolTip().contains(
        QStringLiteral("\"Enable Auto-Detect Grid\" in Settings")));
    state->setAutoDetectEnabled(true);
    EXPECT_TRUE(panel->autoDetectButton()->isEnabled());
    EXPECT_TRUE(panel->autoDetectButton()->toolTip().isEmpty());
}

TEST_F(PanelButtonsTest, AFailedRescaleKeepsShowingTheScaleInForce) {
    // Width 1 of 1000 x 300 would make the picture 0 pixels high.
    start(QSize(1000, 300));
    ScaleSection* scale = panel->scaleSection();
    // The failure is reported as a message, and the state, title, percent field and slider all
    // keep showing 100%.
    submit(scale->widthField(), QStringLiteral("1"));
    EXPECT_TRUE(fakes.messages.last().startsWith(QStringLiteral("Failed to scale image: ")));
    EXPECT_DOUBLE_EQ(state->imageScale(), 1.0);
    EXPECT_EQ(state->image().size(), QSize(1000, 300));
    EXPECT_EQ(scale->title()->text(), QStringLiteral("Image Scale: 100%"));
    EXPECT_EQ(scale->percentField()->text(), QStringLiteral("100"));
    // The slider's position is in scale units, 1.0 being 100%.
    EXPECT_DOUBLE_EQ(scale->slider()->view().position, 1.0);

    // The same after a scale that had applied: the display stays at that one.
    submit(scale->percentField(), QStringLiteral("50"));
    // 50% of 1000x300.
    ASSERT_EQ(state->image().size(), QSize(500, 150));
    // The same 1-pixel width fails again, and the state and title stay at the 50% already in
    // force.
    submit(scale->widthField(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(state->imageScale(), 0.5);
    EXPECT_EQ(scale->title()->text(), QStringLiteral("Image Scale: 50%"));
}

TEST_F(PanelButtonsTest, GridWarningFollowsHowTheCellsLieOnTheSheet) {
    struct Case {
        double frameWidth, frameHeight;
        std::optional<QString> warning;
    };
    // A 4 x 2 sheet of 64-pixel cells: square cells on a wide sheet are no fault.
    const Case cases[] = {
        {64, 64, std::nullopt},
        {80, 64, QStringLiteral("1 column runs past the right edge of the image by up to 64 px")},
        {60, 64, QStringLiteral("16 px at the right of the image are in no cell")},
        {64, 64, std::nullopt},
    };
    start(QSize(256, 128));
    // The start grid matches the 4 x 2 layout of 64-pixel cells described above.
    state->setGrid(GridParams{64, 64, 0, 0, 0, 0, 4, 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameWidth);
        // With 4 columns, 80-pixel cells span 320 px, 64 past the 256-pixel edge, while 60-pixel
        // cells span 240, leaving 16 uncovered. The last case returns to 64 to show the warning
        // hides again.
        state->changeSliderField(SliderField::FrameWidth, c.frameWidth);
        state->changeSliderField(SliderField::FrameHeight, c.frameHeight);
        // isHidden reflects the widget's own flag, so the check does not depend on whether
        // ancestors are shown.
        EXPECT_EQ(panel->gridWarning()->isHidden(), !c.warning);
        if (c.warning) {
            EXPECT_EQ(panel->gridWarningText()->text(), *c.warning);
        }
    }
}

TEST_F(PanelButtonsTest, PixelSizePairScalesByTheFieldLastSubmitted) {
    start(QSize(200, 100));
    ScaleSection* scale = panel->scaleSection();
    // Width 50 of 200 gives scale 0.25, and the height follows as 100 × 0.25 = 25.
    submit(scale->widthField(), QStringLiteral("50"));
    EXPECT_EQ(state->resizeWidth(), 50);
    EXPECT_EQ(state->resizeHeight(), 25);
    EXPECT_DOUBLE_EQ(state->imageScale(), 0.25);
    EXPECT_EQ(state->image().size(), QSize(50, 25));
    EXPECT_EQ(scale->heightField()->text(), QStringLiteral("25"));
    EXPECT_EQ(scale->sizeLine()->text(),
              QStringLiteral("Original: 200\u00d7100 \u2192 Display: 50\u00d725"));

    // Height 60 of 100 gives scale 0.6, taken from the field just submitted. The width field keeps
    // its text of 50, and neither field is marked in error.
    submit(scale->heightField(), QStringLiteral("60"));
    EXPECT_DOUBLE_EQ(state->imageScale(), 0.6);
    EXPECT_EQ(scale->widthField()->text(), QStringLiteral("50"));
    EXPECT_EQ(scale->heightField()->text(), QStringLiteral("60"));
    EXPECT_TRUE(scale->widthError()->isHidden());
    EXPECT_TRUE(scale->heightError()->isHidden());
}

TEST_F(PanelButtonsTest, PixelSizeOutOfRangeClearsTheFieldWithAMessage) {
    struct Case {
        bool width;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {true, QStringLiteral("0"), QStringLiteral("Width must be between 1 and 10000 pixels")},
        {true, QStringLiteral("10001"), QStringLiteral("Width must be between 1 and 10000 pixels")},
        {true, QStringLiteral("abc"), QStringLiteral("Width must be between 1 and 10000 pixels")},
        {false, QStringLiteral("-3"), QStringLiteral("Height must be between 1 and 10000 pixels")},
    };
    start(QSize(200, 100));
    ScaleSection* scale = panel->scaleSection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts from a valid 50% scale, so a refused entry can be seen to leave it
        // alone.
        submit(scale->widthField(), QStringLiteral("100"));
        ASSERT_DOUBLE_EQ(state->imageScale(), 0.5);
        ParameterField* f = c.width ? scale->widthField() : scale->heightField();
        // Refused text clears the field and shows the range message; zero, too large, letters and
        // negatives are all refused.
        submit(f, c.typed);
        EXPECT_TRUE(f->text().isEmpty());
        EXPECT_EQ(fakes.messages.last(), c.message);
        EXPECT_DOUBLE_EQ(state->imageScale(), 0.5);
    }
}

TEST_F(PanelButtonsTest, ADerivedSizeOutOfRangeIsMarkedInvalidWhileTheScaleApplies) {
    // On a 400x1 sheet, height 30 gives scale 30, so the derived width 400 × 30 = 12000 exceeds
    // 10000. It is flagged as invalid, yet the image is still resized to 12000x30.
    start(QSize(400, 1));
    ScaleSection* scale = panel->scaleSection();
    submit(scale->heightField(), QStringLiteral("30"));
    EXPECT_EQ(scale->widthField()->text(), QStringLiteral("12000"));
    EXPECT_FALSE(scale->widthError()->isHidden());
    EXPECT_EQ(scale->widthError()->text(), QStringLiteral("Invalid size"));
    EXPECT_TRUE(scale->heightError()->isHidden());
    EXPECT_EQ(state->image().size(), QSize(12000, 30));
}

TEST_F(PanelButtonsTest, SaveResizedWritesTheShownImageIntoDocuments) {
    start(QSize(128, 96));
    QTemporaryDir documents;
    // Saves go to a temporary folder, removed when the QTemporaryDir goes out of scope.
    fakes.folders.documents = documents.path();
    submit(panel->scaleSection()->percentField(), QStringLiteral("200"));
    QTest::mouseClick(panel->scaleSection()->saveResizedButton(), Qt::LeftButton);
    const QDir folder(documents.path());
    // The file appears asynchronously, so the test polls until the folder has a file.
    EXPECT_TRUE(testing::waitUntil([&] { return !folder.entryList(QDir::Files).isEmpty(); }));
    const QStringList written = folder.entryList({QStringLiteral("*.png")});
    ASSERT_EQ(written.size(), 1) << fakes.messages.last().toStdString();
    EXPECT_TRUE(written.first().startsWith(QStringLiteral("resized_image_")));
    // 200% of 128x96.
    EXPECT_EQ(QImage(documents.filePath(written.first())).size(), QSize(256, 192));
    EXPECT_TRUE(testing::waitUntil([&] {
        return fakes.messages.last() ==
               "Resized image saved to: " + documents.filePath(written.first());
    })) << fakes.messages.last().toStdString();

    // A documents "folder" that is a file: the failure is reported once the worker is done.
    fakes.folders.documents = documents.filePath(written.first());
    QTest::mouseClick(panel->scaleSection()->saveResizedButton(), Qt::LeftButton);
    EXPECT_TRUE(testing::waitUntil([&] {
        return fakes.messages.last().startsWith("Failed to save resized image: ");
    })) << fakes.messages.last().toStdString();
}

TEST_F(PanelButtonsTest, SavePresetDialogSavesATrimmedNameAndTheSheetLoadsAndDeletes) {
    start(QSize(256, 128));
    QTest::mouseClick(panel->savePresetButton(), Qt::LeftButton);
    auto* dialog = panel->findChild<SavePresetDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Saving with an empty name adds no preset.
    EXPECT_TRUE(state->presets().empty()) << "no name, no preset";
    // Leading and trailing spaces are trimmed from the stored name.
    dialog->nameField()->setText(QStringLiteral("  Four by two  "));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_EQ(state->presets().size(), 1u);
    EXPECT_EQ(state->presets().front().name, QStringLiteral("Four by two"));
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Preset saved successfully"));
    EXPECT_TRUE(panel->loadPresetButton()->isEnabled());

    // Change the grid, then load the preset back from the sheet.
    const GridParams saved = state->grid();
    submit(panel->columnsRow()->field(), QStringLiteral("8"));
    submit(field(SliderField::SheetOffsetX), QStringLiteral("5"));
    QTest::mouseClick(panel->loadPresetButton(), Qt::LeftButton);
    auto* sheet = panel->findChild<PresetSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rowCount(), 1);
    // The subtitle shows the saved grid, 3x4, with frames of 256/3 = 85 by 128/4 = 32.
    EXPECT_EQ(sheet->row(0)->subtitle()->text(), QStringLiteral("3x4 grid, 85x32 frames"));
    QTest::mouseClick(sheet->row(0)->arrowButton(), Qt::LeftButton);
    EXPECT_EQ(state->grid(), saved);
    EXPECT_EQ(panel->columnsRow()->field()->text(), QStringLiteral("3"));
    EXPECT_EQ(field(SliderField::SheetOffsetX)->text(), QStringLiteral("0"));

    QTest::qWait(0); // the closed sheet deletes itself
    QTest::mouseClick(panel->loadPresetButton(), Qt::LeftButton);
    PresetSheet* second = nullptr;
    // An earlier sheet may still be among the children, so only the visible one is taken as the
    // newly opened sheet.
    for (auto* s : panel->findChildren<PresetSheet*>()) {
        second = s->isVisible() ? s : second;
    }
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second->row(0)->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(state->presets().empty());
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Preset deleted"));
    // Deleting the last preset disables loading and closes the sheet.
    EXPECT_FALSE(panel->loadPresetButton()->isEnabled());
    EXPECT_FALSE(second->isVisible());
}

} // namespace
} // namespace tavrel
