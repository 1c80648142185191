/*
 * Drives the frame sequence screen end to end through the fixture's sprite sheet tester, checking
 * how a selection on the frame strip becomes a named sequence and how that sequence drives the
 * preview, the speed slider, the export card and navigation. Each test starts from the fixture's
 * open screen, taps or types as a user would, and then reads the tester screen's sequences, the
 * screen state's selection and the visible widget texts. Actions that open dialogs or swap screens
 * are followed by `settle()` or `processEvents()` so that queued work lands before the asserts.
 * Many expected texts (12 cells, 64 px cells, 10 FPS) come from the fixture's starting sheet and
 * rate.
 */
#include "ui/frame_sequence/frame_sequence_fixture.h"

#include "support/turn_wheel.h"
#include "ui/advanced_animation/advanced_animation_screen.h"
#include "ui/common/animation_preview.h"
#include "ui/common/title_bar.h"
#include "ui/frame_sequence/animation_card.h"
#include "ui/frame_sequence/delete_sequence_dialog.h"
#include "ui/frame_sequence/export_card.h"
#include "ui/frame_sequence/export_text_view.h"
#include "ui/frame_sequence/rename_sequence_dialog.h"
#include "ui/frame_sequence/selected_frame_card.h"
#include "ui/frame_sequence/sequence_tag.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

namespace tavrel {
namespace {

// All tests share the fixture's screen, fakes and helpers (`tap`, `createSequence`, `openScreen`,
// `settle`) without adding anything.
class FrameSequenceScreenTest : public testing::FrameSequenceTest {};

TEST_F(FrameSequenceScreenTest, SelectedCellsBecomeAnActiveSequenceInAscendingOrder) {
    // Create stays disabled until at least two cells are selected.
    EXPECT_FALSE(selection()->createButton()->isEnabled());
    tap(5);
    EXPECT_FALSE(selection()->createButton()->isEnabled()) << "one cell is not enough";
    EXPECT_EQ(selection()->countTag()->text(), "1 selected");
    tap(2);
    tap(9);
    EXPECT_TRUE(selection()->createButton()->isEnabled());
    EXPECT_EQ(selection()->countTag()->text(), "3 selected");
    // The selected frame follows the most recent tap, not the highest index: 9 was tapped last and
    // also happens to be the highest.
    EXPECT_EQ(testerScreen().selectedFrameIndex(), 9) << "the last tapped tile";

    QTest::mouseClick(selection()->createButton(), Qt::LeftButton);
    CreateSequenceDialog* dialog = selection()->createDialog();
    ASSERT_NE(dialog, nullptr);
    // The cells were tapped in the order 5, 2, 9, but the dialog lists them sorted.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("selectedFramesText"))->text(),
              "Selected frames: [2, 5, 9]");
    // A blank name makes nothing and the dialog stays.
    dialog->nameField()->setText(QStringLiteral("   "));
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    EXPECT_TRUE(testerScreen().sequences().empty());
    EXPECT_TRUE(dialog->isVisible());
    // Enter in the name field creates.
    dialog->nameField()->setText(QStringLiteral("  walk "));
    // A description of only whitespace is stored as no description at all, as the `nullopt` check
    // below shows.
    dialog->descriptionField()->setPlainText(QStringLiteral(" "));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    // Lets the dialog's accept reach the screen before the sequence list is read.
    QCoreApplication::processEvents();

    ASSERT_EQ(testerScreen().sequences().size(), 1u);
    const FrameSequence& walk = testerScreen().sequences().front();
    // The name is trimmed, so "  walk " is stored as "walk".
    EXPECT_EQ(walk.name, "walk");
    EXPECT_EQ(walk.frames, (std::vector<std::int64_t>{2, 5, 9}));
    EXPECT_EQ(walk.description, std::nullopt);
    EXPECT_EQ(walk.id, "1765000000000");
    ASSERT_TRUE(testerScreen().activeSequence());
    EXPECT_EQ(testerScreen().activeSequence()->id, walk.id);

    // The screen shows it at once: selection emptied, green tag with a play sign, preview.
    EXPECT_TRUE(state().selectedFrames().empty());
    EXPECT_TRUE(selection()->countTag()->isHidden());
    ASSERT_EQ(selection()->tags().size(), 1u);
    EXPECT_TRUE(selection()->tags().front()->active());
    AnimationCard* animation = screen()->animationCard();
    EXPECT_EQ(animation->infoText(), "Previewing: walk");
    EXPECT_EQ(animation->infoCountText(), "3 frames");
    // Position 1 of the sequence plays cell 2, the lowest selected cell.
    EXPECT_EQ(animation->preview()->captionText(), "Frame 1 of 3 · cell 2");
}

TEST_F(FrameSequenceScreenTest, ASequenceIsMadeWithTheKeyboardAlone) {
    // Without an active window `focusWidget()` is null, and the key lambda would have nowhere to
    // send keys.
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    FrameStripView* strip = selection()->strip();
    // Sends each key to whichever widget has focus at that moment, so the presses follow focus as
    // it moves.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    // Tab reaches the strip from the top of the screen.
    screen()->setFocus(Qt::TabFocusReason);
    // The cap of 40 presses turns a broken tab order into a failed assert rather than an endless
    // loop.
    for (int i = 0; i < 40 && QApplication::focusWidget() != strip; ++i) {
        key(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), strip);
    EXPECT_EQ(strip->currentTile(), 0);

    key(Qt::Key_Right);
    key(Qt::Key_Space); // 1
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ShiftModifier);
    // Trace: Right gives tile 1, and Space toggles it on. Two more Rights give tile 3. Each
    // Shift+Right extends from tile 1, the last toggled tile, so the selection ends as 1 to 5 at
    // tile 5.
    key(Qt::Key_Right, Qt::ShiftModifier); // 1 to 5, from the last toggled tile
    EXPECT_EQ(state().selectedFrames(), (FrameSelection{1, 2, 3, 4, 5}));
    EXPECT_EQ(testerScreen().selectedFrameIndex(), 5);
    key(Qt::Key_Left);
    // Left moves to tile 4, and Space toggles it off, which leaves four cells.
    key(Qt::Key_Space); // 4 off again
    EXPECT_EQ(state().selectedFrames(), (FrameSelection{1, 2, 3, 5}));
    EXPECT_EQ(selection()->countTag()->text(), "4 selected");

    // Back to "Create Sequence", Enter, a name and Enter again.
    for (int i = 0; i < 40 && QApplication::focusWidget() != selection()->createButton(); ++i) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    ASSERT_EQ(QApplication::focusWidget(), selection()->createButton());
    // Space presses the focused button, which opens the dialog.
    key(Qt::Key_Space);
    CreateSequenceDialog* dialog = selection()->createDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    // The dialog's window has to gain focus on the name field before typed keys go there.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog->nameField(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("walk"));
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(testerScreen().sequences().size(), 1u);
    EXPECT_EQ(testerScreen().sequences().front().frames, (std::vector<std::int64_t>{1, 2, 3, 5}));
}

TEST_F(FrameSequenceScreenTest, CtrlAOnTheStripSelectsEveryCell) {
    FrameStripView* strip = selection()->strip();
    tap(3);
    QTest::keySequence(strip, QKeySequence::SelectAll);
    // Cell 3 was already selected, so the count is 12 and not 13; select-all adds every cell once.
    EXPECT_EQ(state().selectedFrames().size(), 12u);
    EXPECT_EQ(selection()->countTag()->text(), "12 selected");
    EXPECT_TRUE(selection()->createButton()->isEnabled());
}

TEST_F(FrameSequenceScreenTest, EscapeAndCancelCloseTheCreateDialogWithNothingMade) {
    tap(0);
    tap(1);
    QTest::mouseClick(selection()->createButton(), Qt::LeftButton);
    CreateSequenceDialog* dialog = selection()->createDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(QStringLiteral("idle"));
    QTest::keyClick(dialog->nameField(), Qt::Key_Escape);
    // Lets the closing dialog be torn down so that `createDialog()` reports null.
    testing::FrameSequenceTest::settle();
    EXPECT_EQ(selection()->createDialog(), nullptr);
    EXPECT_TRUE(testerScreen().sequences().empty());
    EXPECT_EQ(state().selectedFrames().size(), 2u) << "cancelling keeps the selection";
}

TEST_F(FrameSequenceScreenTest, ShiftClickSelectsTheRangeFromTheLastTappedTile) {
    tap(3);
    tap(7, Qt::ShiftModifier);
    EXPECT_EQ(state().selectedFrames(), (FrameSelection{3, 4, 5, 6, 7}));
    EXPECT_EQ(testerScreen().selectedFrameIndex(), 7);
    tap(1, Qt::ShiftModifier);
    EXPECT_EQ(state().selectedFrames(), (FrameSelection{1, 2, 3, 4, 5, 6, 7}));
    // A tap on a selected tile deselects it and still makes it the selected frame.
    tap(4);
    EXPECT_EQ(state().selectedFrames(), (FrameSelection{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(screen()->selectedFrameCard()->indexText(), "Index: 4");
    EXPECT_EQ(screen()->selectedFrameCard()->positionText(), "Position: Row 1, Column 1");
    EXPECT_EQ(screen()->selectedFrameCard()->rectangleText(), "Rectangle: x=64, y=64, w=64, h=64");
    QTest::mouseClick(selection()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(state().selectedFrames().empty());
    EXPECT_TRUE(selection()->clearButton()->isHidden());
}

TEST_F(FrameSequenceScreenTest, ANewGridOrRateWhileOpenResetsTheSelectionAndThePreviewRate) {
    tap(1);
    tap(2);
    // Only the rate changes here. The set of cells stays the same, so the selection survives.
    testerScreen().changeFps(24);
    EXPECT_EQ(state().previewFps(), 24.0);
    EXPECT_EQ(state().selectedFrames().size(), 2u) << "same cells: the selection stays";
    testerScreen().changeColumns(2);
    // A new column count rebuilds the cells. The expected values imply four rows, so 2 columns
    // give 4 × 2 = 8 cells, and the preview restarts at cell 0.
    EXPECT_TRUE(state().selectedFrames().empty());
    EXPECT_EQ(state().frameCount(), 8);
    EXPECT_EQ(screen()->animationCard()->preview()->captionText(), "Frame 1 of 8 · cell 0");
}

TEST_F(FrameSequenceScreenTest,
       SameNamedSequencesAreDeletedByIdAndTheActiveOneFallsBackToAllCells) {
    tap(0);
    tap(1);
    createSequence(QStringLiteral("walk"));
    tap(2);
    tap(3);
    // The fake clock stands still: the second sequence is made in the same millisecond.
    createSequence(QStringLiteral("walk"));
    ASSERT_EQ(testerScreen().sequences().size(), 2u);
    const QString first = testerScreen().sequences()[0].id;
    const QString second = testerScreen().sequences()[1].id;
    // The ids must differ even at the same instant, or deleting by id could remove both sequences.
    EXPECT_NE(first, second);
    ASSERT_EQ(selection()->tags().size(), 2u);
    // Only the most recently created sequence is active.
    EXPECT_FALSE(selection()->tags()[0]->active()) << "the earlier one turns grey";
    EXPECT_TRUE(selection()->tags()[1]->active());

    // Delete the first (inactive): the second stays, still active.
    QTest::mouseClick(selection()->tags()[0]->deleteButton(), Qt::LeftButton);
    DeleteSequenceDialog* dialog = selection()->deleteDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog names the sequence by its name, even though deletion goes by id.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("deleteSequenceText"))->text(),
              "Are you sure you want to delete \"walk\"?");
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    testing::FrameSequenceTest::settle();
    ASSERT_EQ(testerScreen().sequences().size(), 1u);
    EXPECT_EQ(testerScreen().sequences()[0].id, second);
    // Deleting an inactive sequence leaves the active one as it is.
    EXPECT_EQ(testerScreen().activeSequence()->id, second);

    // Delete the active one: the preview plays every cell again.
    QTest::mouseClick(selection()->tags()[0]->deleteButton(), Qt::LeftButton);
    QTest::mouseClick(selection()->deleteDialog()->deleteButton(), Qt::LeftButton);
    testing::FrameSequenceTest::settle();
    EXPECT_TRUE(testerScreen().sequences().empty());
    EXPECT_FALSE(testerScreen().activeSequence());
    AnimationCard* animation = screen()->animationCard();
    EXPECT_EQ(animation->infoText(), "All Frames Preview");
    EXPECT_EQ(animation->preview()->captionText(), "Frame 1 of 12 · cell 0");
    // Without an active sequence the total-time line and the sequence menu button are hidden, and
    // so is the sequences heading.
    EXPECT_TRUE(animation->totalLine()->isHidden());
    EXPECT_TRUE(animation->sequenceMenuButton()->isHidden());
    EXPECT_TRUE(selection()->sequencesHeading()->isHidden());
}

TEST_F(FrameSequenceScreenTest, RenamingKeepsTheSequenceAndRefusesABlankName) {
    tap(0);
    tap(1);
    createSequence(QStringLiteral("walk"));
    tap(2);
    tap(3);
    createSequence(QStringLiteral("walk")); // the same name, another sequence
    // Copied by value so that it can be compared with the sequence after the rename.
    const FrameSequence before = testerScreen().sequences()[1];
    ASSERT_TRUE(selection()->tags()[1]->active());

    QTest::mouseClick(selection()->tags()[1]->renameButton(), Qt::LeftButton);
    RenameSequenceDialog* dialog = selection()->renameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameField()->text(), "walk");
    // The whole name is preselected, so the first typed key replaces it.
    EXPECT_EQ(dialog->nameField()->selectedText(), "walk") << "typing replaces the name";

    dialog->nameField()->setText(QStringLiteral("  \t "));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    // The Return press is ignored, and the dialog stays open with the old name intact.
    EXPECT_TRUE(dialog->isVisible()) << "a blank name, as when creating, changes nothing";
    EXPECT_EQ(testerScreen().sequences()[1].name, "walk");

    dialog->nameField()->setText(QStringLiteral(" walk left "));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    testing::FrameSequenceTest::settle();
    ASSERT_EQ(testerScreen().sequences().size(), 2u);
    // Both sequences were called "walk". Only the second changes, which shows that the rename
    // targets the id and not the name.
    EXPECT_EQ(testerScreen().sequences()[0].name, "walk") << "the namesake keeps its name";
    const FrameSequence after = testerScreen().sequences()[1];
    EXPECT_EQ(after.name, "walk left");
    EXPECT_EQ(after.id, before.id);
    // Renaming keeps the sequence's id and frames and changes only its name.
    EXPECT_EQ(after.frames, before.frames);
    ASSERT_TRUE(testerScreen().activeSequence());
    EXPECT_EQ(testerScreen().activeSequence()->name, "walk left");
    EXPECT_EQ(screen()->animationCard()->infoText(), "Previewing: walk left");
    ASSERT_EQ(selection()->tags().size(), 2u);
    EXPECT_EQ(selection()->tags()[1]->sequence().name, "walk left");
    EXPECT_TRUE(selection()->tags()[1]->active());
}

TEST_F(FrameSequenceScreenTest, ChoosingASequenceReopensTheScreenInPlace) {
    tap(0);
    tap(1);
    createSequence(QStringLiteral("a"));
    tap(4);
    tap(5);
    createSequence(QStringLiteral("b"));
    // Cell 7 is left selected so that the reopened screen can be shown to clear it.
    tap(7);
    FrameSequenceScreen* before = screen();

    // The tag of "a" makes it active and opens a fresh screen.
    SequenceTag* tagA = selection()->tags()[0];
    QTest::mouseClick(tagA, Qt::LeftButton);
    testing::FrameSequenceTest::settle();
    // Choosing a sequence builds a new screen object. `before` now points at the replaced screen
    // and is compared, never used.
    EXPECT_NE(screen(), before);
    // The screen stack holds the tester and one sequence screen; the old screen was swapped out,
    // not covered.
    EXPECT_EQ(app->screens().count(), 2) << "replaced, not stacked";
    EXPECT_EQ(testerScreen().activeSequence()->name, "a");
    EXPECT_TRUE(state().selectedFrames().empty());

    // Tapping the active tag leaves no sequence active.
    QTest::mouseClick(selection()->tags()[0], Qt::LeftButton);
    testing::FrameSequenceTest::settle();
    EXPECT_FALSE(testerScreen().activeSequence());

    // The menu: "All Frames", a divider, then the sequences.
    QMenu* menu = screen()->animationCard()->sequenceMenu();
    const auto actions = menu->actions();
    // "All Frames", a separator, then one action per sequence: "a" at index 2 and "b" at index 3.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "All Frames");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[3]->text(), "b");
    actions[3]->trigger();
    testing::FrameSequenceTest::settle();
    EXPECT_EQ(testerScreen().activeSequence()->name, "b");
    // The menu button shows the name of the active sequence.
    EXPECT_EQ(screen()->animationCard()->sequenceMenuButton()->text(), "b");

    // "All Frames" with a sequence active goes back to every cell.
    screen()->animationCard()->sequenceMenu()->actions()[0]->trigger();
    testing::FrameSequenceTest::settle();
    EXPECT_FALSE(testerScreen().activeSequence());
    EXPECT_EQ(screen()->animationCard()->infoText(), "All Frames Preview");

    // Back returns to the sprite sheet tester.
    QTest::mouseClick(screen()->backButton(), Qt::LeftButton);
    testing::FrameSequenceTest::settle();
    EXPECT_EQ(app->screens().count(), 1);
    // Back pops the sequence screen and leaves only the tester.
    EXPECT_EQ(app->screens().currentWidget(), &app->testerScreen());
}

TEST_F(FrameSequenceScreenTest, SpeedSliderLinesAndTheSpriteSheetTesterRate) {
    AnimationCard* card = screen()->animationCard();
    QSlider* slider = card->speedSlider();
    // The slider starts at the fixture's rate of 10 FPS. The frame duration is 1000 / 10 = 100 ms.
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(card->currentLine()->text(), "Current: 10.0 FPS");
    EXPECT_EQ(card->durationLine()->text(), "Frame duration: 100 ms");

    // While dragging only the preview follows.
    slider->setSliderDown(true);
    slider->setValue(16);
    EXPECT_EQ(card->currentLine()->text(), "Current: 16.0 FPS");
    EXPECT_EQ(card->durationLine()->text(), "Frame duration: 100 ms");
    EXPECT_EQ(card->sliderValueLabel()->text(), "16");
    // The preview timer runs at the dragged rate: 1000 / 16 = 62.5, rounded to 63 ms. The duration
    // line and the tester's rate still hold the old value.
    EXPECT_EQ(card->preview()->frameTimer()->interval(), 63);
    EXPECT_EQ(testerScreen().fps(), 10.0);
    // Released: the sprite sheet tester takes the rate.
    slider->setSliderDown(false);
    EXPECT_EQ(testerScreen().fps(), 16.0);
    EXPECT_EQ(card->currentLine()->text(), "Current: 16.0 FPS");
    EXPECT_EQ(card->durationLine()->text(), "Frame duration: 63 ms");
}

TEST_F(FrameSequenceScreenTest, WheelOverTheSpeedSliderScrollsThePageUntilTheSliderHasTheFocus) {
    // A height of 600 px makes the page taller than the view, so its scroll bar has range.
    app->resize(1280, 600); // the page scrolls
    testing::FrameSequenceTest::settle();
    QSlider* slider = screen()->animationCard()->speedSlider();
    QScrollBar* page = screen()->body()->verticalScrollBar();
    ASSERT_GT(page->maximum(), 0);

    testing::turnWheel(slider, 2);
    // An unfocused slider ignores the wheel, and neither it nor the tester's rate moves.
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(testerScreen().fps(), 10.0);
    EXPECT_GT(page->value(), 0) << "the wheel scrolls the page instead";

    const int scrolled = page->value();
    slider->setFocus();
    testing::turnWheel(slider, 2);
    EXPECT_NE(slider->value(), 10) << "a focused slider takes the wheel";
    // A focused slider applies a wheel change to the tester's rate at once, without the release
    // step that a drag needs.
    EXPECT_EQ(testerScreen().fps(), double(slider->value()));
    EXPECT_EQ(page->value(), scrolled) << "and the page stays";
}

TEST_F(FrameSequenceScreenTest, TotalTimeAndFrameCountOfTheActiveSequence) {
    struct Case {
        std::vector<std::int64_t> frames;
        const char* count;
        const char* total;
    };
    // At 10 FPS, 4 frames give 0.40 s. In the second case cell 40 lies past the fixture's 12 cells
    // and is not counted, so 2 frames give 0.20 s.
    for (const auto& c : {Case{{0, 1, 2, 3}, "4 frames", "Total animation time: 0.40s"},
                          Case{{0, 1, 40}, "2 frames", "Total animation time: 0.20s"}}) {
        FrameSequence s;
        // The ids "4" and "3" keep the two cases apart as separate sequences.
        s.id = QString::number(c.frames.size());
        s.name = QStringLiteral("s");
        s.frames = c.frames;
        testerScreen().createSequence(s);
        // The card is fetched again on each pass because creating a sequence can change what the
        // screen shows.
        AnimationCard* card = screen()->animationCard();
        EXPECT_EQ(card->infoCountText(), c.count);
        EXPECT_FALSE(card->totalLine()->isHidden());
        EXPECT_EQ(card->totalLine()->text(), c.total);
    }
}

TEST_F(FrameSequenceScreenTest, UseFrameTimingsPlaysAndMeasuresTheTimingsAndIsKept) {
    FrameSequence walk;
    walk.id = QStringLiteral("7");
    walk.name = QStringLiteral("walk");
    walk.frames = {0, 1, 2};
    testerScreen().createSequence(walk);
    auto timings = std::make_shared<std::vector<FrameTimingPtr>>();
    for (const double ms : {300.0, 50.0, 100.0}) {
        timings->push_back(std::make_shared<FrameTiming>(
            FrameTiming{std::int64_t(timings->size()), ms, QStringLiteral("linear")}));
    }
    testerScreen().changeSequenceTimings(walk.id, timings);
    AnimationCard* card = screen()->animationCard();
    ASSERT_FALSE(card->timingsCheck()->isChecked()); // off by default: plays as before
    // With timings off, three frames at 10 FPS take 0.30 s.
    EXPECT_EQ(card->totalLine()->text(), "Total animation time: 0.30s");
    EXPECT_FALSE(card->preview()->timed());

    card->timingsCheck()->click();
    // The card is fetched again so that the asserts read whatever card the screen shows after the
    // toggle.
    card = screen()->animationCard();
    EXPECT_TRUE(card->timingsCheck()->isChecked());
    EXPECT_TRUE(testerScreen().useFrameTimings());
    // The choice is written to the preferences under `use_frame_timings`.
    EXPECT_EQ(fakes.preferences.values.value(QStringLiteral("use_frame_timings")), true);
    EXPECT_TRUE(card->preview()->timed());
    EXPECT_EQ(card->preview()->rateText(), "Frame timings");
    // The timer takes the first frame's own timing of 300 ms.
    EXPECT_EQ(card->preview()->frameTimer()->interval(), 300);
    EXPECT_EQ(card->durationLine()->text(), "Frame duration: 50-300 ms");
    // The duration line shows the shortest and longest timings. The total is 300 + 50 + 100 = 450
    // ms, or 0.45 s.
    EXPECT_EQ(card->totalLine()->text(), "Total animation time: 0.45s");
    EXPECT_EQ(testerScreen().previewDurationsMs(), (std::vector<double>{300, 50, 100}));

    card->timingsCheck()->click();
    EXPECT_FALSE(screen()->animationCard()->preview()->timed());
    // Turning timings off returns to the fixed rate and the 0.30 s total.
    EXPECT_EQ(screen()->animationCard()->totalLine()->text(), "Total animation time: 0.30s");
}

TEST_F(FrameSequenceScreenTest, AdvancedAndTheExportCardsButtonsAllAnswer) {
    AnimationCard* animation = screen()->animationCard();
    QTest::mouseClick(animation->advancedButton(), Qt::LeftButton);
    ASSERT_FALSE(fakes.messages.messages.empty());
    // With no active sequence, "Advanced" only shows a message for 2000 ms and opens nothing.
    EXPECT_EQ(fakes.messages.last(), "Please select a sequence first");
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 2000);

    ExportCard* card = screen()->exportCard();
    EXPECT_TRUE(card->exportAnimationButton()->isHidden());
    EXPECT_TRUE(card->saveFrameButton()->isHidden()) << "no frame selected yet";
    QTest::mouseClick(card->saveAsGifBox(), Qt::LeftButton);
    EXPECT_TRUE(testerScreen().saveAsGif());
    EXPECT_EQ(fakes.preferences.values.value(QStringLiteral("save_as_gif")), true);
    // The export button appears as soon as the GIF box is checked, with no reopening of the
    // screen.
    EXPECT_FALSE(card->exportAnimationButton()->isHidden()) << "shown at once";
    QTest::mouseClick(card->saveAsCodeBox(), Qt::LeftButton);
    // One click turns the code option off, so it starts out checked.
    EXPECT_FALSE(testerScreen().saveAsCode());
    EXPECT_FALSE(card->saveAsCodeBox()->isChecked());

    tap(6);
    EXPECT_EQ(card->saveFrameButton()->text(), "Save Frame 6 as Picture");
    // The three export buttons write through the sprite sheet tester's exports.
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    fakes.folders.documents = documents.path();
    const QString gif = documents.filePath(QStringLiteral("all.gif"));
    const QString text = documents.filePath(QStringLiteral("cells.txt"));
    // The save dialog answers are used in order, the GIF first and then the text file. The frame
    // save's path is read back from its message instead.
    fakes.fileDialogs.saveFileAnswers.push_back(gif);
    fakes.fileDialogs.saveFileAnswers.push_back(text);
    const struct {
        QPushButton* button;
        QString message;
    } exports[] = {
        {card->exportAnimationButton(), QStringLiteral("GIF saved to: ") + gif},
        {card->saveToFileButton(), QStringLiteral("Saved to: ") + text},
        {card->saveFrameButton(), QStringLiteral("Frame saved to: ")},
    };
    for (const auto& e : exports) {
        const auto before = fakes.messages.messages.size();
        QTest::mouseClick(e.button, Qt::LeftButton);
        // Waits for a new message so that an export which reports after the click still counts.
        // The button text names the failing export.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return fakes.messages.messages.size() > before; }))
            << e.button->text().toStdString();
        EXPECT_TRUE(fakes.messages.last().startsWith(e.message))
            << fakes.messages.last().toStdString();
    }
    QImageReader written(gif);
    // With no sequence active the GIF holds all 12 cells, each 64 × 64 px.
    EXPECT_EQ(written.imageCount(), 12) << "every cell, no sequence active";
    EXPECT_EQ(written.read().size(), QSize(64, 64));
    EXPECT_TRUE(QFile(text).size() > 0);
    // The path is whatever follows the message prefix.
    const QString frame = fakes.messages.last().mid(QStringLiteral("Frame saved to: ").size());
    EXPECT_EQ(QImage(frame).size(), QSize(64, 64)) << "cell 6";
    // "Settings" opens the settings page on top, "About" the About dialog.
    FrameSequenceScreen* shown = screen();
    QTest::mouseClick(shown->settingsButton(), Qt::LeftButton);
    // The settings page is pushed on top of the tester and the sequence screen.
    ASSERT_EQ(app->screens().count(), 3);
    EXPECT_NE(app->screens().currentWidget(), shown);
    app->popScreen();
    testing::FrameSequenceTest::settle();
    // Popping returns the very same sequence screen, not a rebuilt one.
    ASSERT_EQ(screen(), shown);
    QTest::mouseClick(shown->aboutButton(), Qt::LeftButton);
    // The About dialog is found as any dialog under the main window.
    auto* about = app->findChild<QDialog*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_NE(about, nullptr);
    about->close();
    testing::FrameSequenceTest::settle();
    // "Batch Converter" opens the converter on top; its back arrow returns here.
    FrameSequenceScreen* sequences = screen();
    QTest::mouseClick(sequences->batchButton(), Qt::LeftButton);
    ASSERT_EQ(app->screens().count(), 3);
    EXPECT_NE(app->screens().currentWidget(), sequences);
    app->popScreen();
    testing::FrameSequenceTest::settle();
    ASSERT_EQ(screen(), sequences);

    // With a sequence "Advanced" opens the frame timing editor for it.
    tap(7);
    createSequence(QStringLiteral("run"));
    FrameSequenceScreen* before = screen();
    QTest::mouseClick(before->animationCard()->advancedButton(), Qt::LeftButton);
    ASSERT_EQ(app->screens().count(), 3);
    auto* editor = qobject_cast<AdvancedAnimationScreen*>(app->screens().currentWidget());
    ASSERT_NE(editor, nullptr);
    // The editor's close signal pops it and returns to the same sequence screen.
    emit editor->closeRequested();
    testing::FrameSequenceTest::settle();
    EXPECT_EQ(screen(), before);
}

TEST_F(FrameSequenceScreenTest, ExportTextIsMadeWhenItsInputsChangeAndCopied) {
    ExportCard* card = screen()->exportCard();
    // The export text can be ready before the test starts. The wait happens only if it is not.
    if (!state().exportTextReady()) {
        QSignalSpy ready(&state(), &FrameSequenceScreenState::exportTextChanged);
        ASSERT_TRUE(ready.wait(10000));
    }
    EXPECT_TRUE(
        state().exportText().contains(QStringLiteral("// Source Image: assets/sprites/sheet.png")));
    EXPECT_EQ(card->exportTextBox()->text(), state().exportText());
    // A part selected in the box is copied as it is.
    card->exportTextBox()->select(0, 3, 0, 15);
    QTest::keyClick(card->exportTextBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fakes.clipboard.text(), "Source Image");

    // Selecting cells and moving the slider change nothing the text is made of.
    QSignalSpy made(&state(), &FrameSequenceScreenState::exportTextChanged);
    tap(0);
    tap(1);
    screen()->animationCard()->speedSlider()->setSliderDown(true);
    screen()->animationCard()->speedSlider()->setValue(20);
    QTest::qWait(50);
    // Neither the selection nor a slider drag feeds the export text, so no rebuild happened.
    EXPECT_EQ(made.count(), 0);
    screen()->animationCard()->speedSlider()->setSliderDown(false);

    // A new sequence is in the text.
    createSequence(QStringLiteral("jump"));
    // The rebuild may already have fired before the wait begins, so a count above zero is accepted
    // as well.
    ASSERT_TRUE(made.count() > 0 || made.wait(10000));
    EXPECT_TRUE(state().exportText().contains(QStringLiteral("jump")));

    QTest::mouseClick(card->copyAllButton(), Qt::LeftButton);
    EXPECT_EQ(fakes.clipboard.text(), state().exportText());
    EXPECT_EQ(fakes.messages.last(), "Copied to clipboard!");
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 2000);
}

TEST_F(FrameSequenceScreenTest, ASelectedFrameBeyondTheCellsShowsNoCardAndTheScreenStillWorks) {
    QTest::mouseClick(screen()->backButton(), Qt::LeftButton);
    testing::FrameSequenceTest::settle();
    // Frame 40 is past the fixture's 12 cells.
    testerScreen().selectFrame(40); // chosen before the grid was made smaller
    openScreen();
    // An out-of-range selected frame hides the card and the save button rather than breaking the
    // screen.
    EXPECT_TRUE(screen()->selectedFrameCard()->isHidden());
    EXPECT_TRUE(screen()->exportCard()->saveFrameButton()->isHidden());
    tap(3);
    // A tap within range brings both back.
    EXPECT_FALSE(screen()->selectedFrameCard()->isHidden());
    EXPECT_EQ(screen()->exportCard()->saveFrameButton()->text(), "Save Frame 3 as Picture");
}

} // namespace
} // namespace tavrel
