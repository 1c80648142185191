/*
 * Tests the tester's auto-save: a 30-second timer writes a record of the grid, the sequences and
 * their timings into the preferences under "auto_save_data", and at start a stored record younger
 * than one hour is offered instead of being applied. Answering yes restores the record as a single
 * undo step; answering no, or a record that fails to parse, leaves the state unchanged, and the
 * record is left in place in every case. The state tests use SpriteSheetTesterTest's start() and
 * the fake clock, whose current time stays put, so each record's age is exact. The screen tests
 * cover the Save and Reload buttons shown when auto-save is off, the recovery dialog and the undo
 * and redo shortcuts.
 */
#include "ui/sprite_sheet_tester/sprite_sheet_tester_fixture.h"

#include "base/json.h"
#include "model/auto_save_record.h"
#include "platform/auto_save_store.h"
#include "platform/fakes/log_capture.h"
#include "ui/sprite_sheet_tester/recover_auto_save_dialog.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <set>

namespace tavrel::testing {
namespace {

using namespace std::chrono_literals;

// Gives every timing "easeIn" easing, which the restore test reads back to prove easing survives a
// round trip.
FrameTimingList timings(std::initializer_list<std::pair<std::int64_t, double>> items) {
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    for (const auto& [index, ms] : items) {
        list->push_back(std::make_shared<FrameTiming>(FrameTiming{index, ms, "easeIn"}));
    }
    return list;
}

/// A record of a 6 x 2 grid at 12 fps with two sequences and their timings.
AutoSaveRecord sampleRecord(TimePoint when) {
    // Six by two cells of 20 x 30 at half scale and 12 fps; the start values the tests compare
    // against are 3 columns and 10 fps.
    AutoSaveRecord r;
    r.grid.columns = 6;
    r.grid.rows = 2;
    r.grid.frameWidth = 20;
    r.grid.frameHeight = 30;
    r.imageScale = 0.5;
    r.fps = 12;
    // The sequence ids "100" and "200" are the record's own; the restore test checks only that the
    // two restored ids differ.
    r.sequences = {FrameSequence{"100", "walk", {0, 1, 2}, std::nullopt},
                   FrameSequence{"200", "jump", {5}, QStringLiteral("up")}};
    // Timings are keyed by the record's sequence ids, so a restore must attach them to whatever
    // ids the restored sequences get.
    r.sequenceTimings =
        SequenceTimings{{"100", timings({{0, 150}, {1, 80}})}, {"200", timings({{5, 40}})}};
    r.timestamp = when;
    return r;
}

class AutoSaveTest : public SpriteSheetTesterTest {
protected:
    // The timestamp is `age` before the fake clock's time; a negative age puts the record in the
    // future.
    void storeRecord(std::chrono::microseconds age) {
        writeAutoSave(fakes.preferences, sampleRecord(fakes.clock.current - age));
    }
};

// start is given a 120 x 60 sheet here; nothing is written until the first timeout, and the
// record's time then equals the clock's current time because the fake clock does not move.
TEST_F(AutoSaveTest, TheTimerWritesTheSpriteSheetTesterEveryThirtySeconds) {
    start(QSize(120, 60));
    QTimer* timer = state->autoSaveTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30000);
    EXPECT_FALSE(fakes.preferences.values.contains("auto_save_data")) << "nothing before a tick";

    state->changeColumns(5);
    timer->setInterval(1); // let the test's clock drive it
    QSignalSpy ticks(timer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(5000));
    const auto record =
        parseAutoSaveRecord(fakes.preferences.values.value("auto_save_data").toString());
    // On a parse failure the error text is streamed into the failure report.
    ASSERT_TRUE(record) << record.error().toStdString();
    EXPECT_EQ(record->grid.columns, 5);
    EXPECT_EQ(record->fps, 10.0);
    EXPECT_EQ(record->timestamp, fakes.clock.current);
}

TEST_F(AutoSaveTest, WithAutoSaveOffNoTimerRuns) {
    fakes.preferences.values.insert("auto_save_enabled", false);
    start();
    EXPECT_EQ(state->autoSaveTimer(), nullptr);
}

// The boundary cases show that the age must be strictly below one hour (59:59.999 is offered,
// exactly one hour is not), and that a record dated in the future is offered too.
TEST_F(AutoSaveTest, OnlyARecordYoungerThanOneHourIsOfferedAtStart) {
    const struct Case {
        const char* name;
        std::chrono::microseconds age;
        bool offered;
    } cases[] = {
        {"59 minutes", 59min, true},
        {"59:59.999", 1h - 1ms, true},
        {"one hour", 1h, false},
        {"61 minutes", 61min, false},
        {"written later than now", -5min, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so an earlier case's record cannot be the one offered.
        fakes.preferences.values.clear();
        storeRecord(c.age);
        const QVariant stored = fakes.preferences.values.value("auto_save_data");
        start();
        EXPECT_EQ(state->autoSaveOfferPending(), c.offered);
        EXPECT_EQ(fakes.preferences.values.value("auto_save_data"), stored) << "the record stays";
        // 3 is the start grid's column count, so any column change would mean the record was
        // applied before the answer.
        EXPECT_EQ(state->columns(), 3) << "nothing is applied before the answer";
    }
}

TEST_F(AutoSaveTest, YesRestoresWithNewIdsAndTheTimingsOfEachSequence) {
    storeRecord(10min);
    start(QSize(120, 60));
    ASSERT_TRUE(state->autoSaveOfferPending());
    state->answerAutoSaveOffer(true);

    // 6 columns by 2 rows give the 12 frames below.
    EXPECT_EQ(state->columns(), 6);
    EXPECT_EQ(state->rows(), 2);
    EXPECT_EQ(state->frames()->size(), 12u);
    EXPECT_EQ(state->fps(), 12.0);
    EXPECT_EQ(state->frameWidth(), 20.0);
    // The 120 x 60 sheet at the restored scale of 0.5 shows as 60 x 30.
    EXPECT_EQ(state->image().size(), QSize(60, 30)) << "shown at the restored scale";
    EXPECT_EQ(fakes.preferences.values.value("grid_columns").toLongLong(), 6);

    const auto& seqs = state->sequences();
    ASSERT_EQ(seqs.size(), 2u);
    EXPECT_NE(seqs[0].id, seqs[1].id);
    EXPECT_EQ(seqs[0].name, "walk");
    EXPECT_FALSE(seqs[0].description);
    EXPECT_EQ(seqs[1].description, "up");
    const auto& t = state->sequenceTimings();
    ASSERT_TRUE(t.count(seqs[0].id));
    ASSERT_TRUE(t.count(seqs[1].id));
    ASSERT_EQ(t.at(seqs[0].id)->size(), 2u);
    EXPECT_EQ(t.at(seqs[0].id)->at(0)->durationMs, 150.0);
    EXPECT_EQ(t.at(seqs[0].id)->at(1)->easingType, "easeIn");
    EXPECT_EQ(t.at(seqs[1].id)->at(0)->durationMs, 40.0);

    // One undo returns both the grid and the sequences to their state before the answer.
    state->undo();
    EXPECT_EQ(state->columns(), 3) << "the restore is one undo step";
    EXPECT_TRUE(state->sequences().empty());
}

TEST_F(AutoSaveTest, NoLeavesEverythingAsItIs) {
    storeRecord(10min);
    start(QSize(120, 60));
    const GridParams grid = state->grid();
    const auto entries = state->undoStack().size();
    state->answerAutoSaveOffer(false);
    EXPECT_EQ(state->grid(), grid);
    EXPECT_TRUE(state->sequences().empty());
    EXPECT_EQ(state->undoStack().size(), entries);
    EXPECT_FALSE(state->autoSaveOfferPending());
    // Once the offer is answered no, a late yes must not apply the record.
    state->answerAutoSaveOffer(true); // no offer open any more
    EXPECT_EQ(state->grid(), grid);
}

TEST_F(AutoSaveTest, AFaultyRecordChangesNothingAndIsLogged) {
    // Starts from a valid record one minute old, so every case below is faulty only in the one
    // member it changes.
    const Json good =
        Json::parse(autoSaveRecordToJson(sampleRecord(fakes.clock.current - 1min)).toStdString());
    // Removes one top-level member, for example "rows".
    const auto without = [&](const char* member) {
        Json j = good;
        j.erase(member);
        return QString::fromStdString(j.dump());
    };
    // Replaces the value at a JSON pointer; "/sequenceTimings/100/1/durationMs" reaches the second
    // timing of sequence "100" and gives it text where a number belongs.
    const auto with = [&](const Json::json_pointer& at, Json value) {
        Json j = good;
        j[at] = std::move(value);
        return QString::fromStdString(j.dump());
    };
    const QString cases[] = {
        QStringLiteral("not json at all"),
        QStringLiteral("[1,2]"),
        without("rows"),
        without("timestamp"),
        with(Json::json_pointer("/columns"), "6"),
        with(Json::json_pointer("/sequences/1/frames/0"), "five"),
        with(Json::json_pointer("/sequenceTimings/100/1/durationMs"), "slow"),
        with(Json::json_pointer("/timestamp"), "yesterday"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        fakes.preferences.values.clear();
        fakes.preferences.values.insert("auto_save_data", text);
        // Captures the log output during this case so the load failure line can be checked.
        LogCapture log;
        start(QSize(120, 60));
        // Read after start, so this checks the state start produced; the fps check below shows no
        // part of the record reached the state.
        const GridParams grid = state->grid();
        EXPECT_FALSE(state->autoSaveOfferPending());
        EXPECT_EQ(state->grid(), grid);
        EXPECT_EQ(state->fps(), 10.0);
        EXPECT_TRUE(log.contains(QStringLiteral("Failed to load auto-save: ")));
        // A faulty record stays stored untouched rather than being removed or rewritten.
        EXPECT_EQ(fakes.preferences.values.value("auto_save_data").toString(), text);
    }
}

// --- the screen's part ---

class AutoSaveScreenTest : public ::testing::Test {
protected:
    FakeServices fakes;
    std::unique_ptr<SpriteSheetTesterScreen> screen;

    void start() {
        // An empty manifest gives the screen no sheet to load, so these tests need no load wait.
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest({}));
        screen = std::make_unique<SpriteSheetTesterScreen>(fakes.services(), [] {});
        screen->resize(1200, 800);
        screen->show();
        QCoreApplication::processEvents();
    }
};

TEST_F(AutoSaveScreenTest, SaveAndReloadShowOnlyWithAutoSaveOff) {
    start();
    EXPECT_TRUE(screen->saveButton()->isHidden());
    EXPECT_TRUE(screen->reloadButton()->isHidden());

    fakes.preferences.values.insert("auto_save_enabled", false);
    // Preference changes reach the screen only through loadPreferences; the button visibility
    // follows the auto_save_enabled value read there.
    screen->state().loadPreferences(); // as when the settings page closes
    EXPECT_FALSE(screen->saveButton()->isHidden());
    EXPECT_FALSE(screen->reloadButton()->isHidden());
    EXPECT_EQ(screen->saveButton()->toolTip(), "Save");
    EXPECT_EQ(screen->reloadButton()->toolTip(), "Reload");
}

TEST_F(AutoSaveScreenTest, SaveWritesTheRecordAndReloadOffersIt) {
    fakes.preferences.values.insert("auto_save_enabled", false);
    start();
    screen->state().changeColumns(6);
    // Save writes the record at once and confirms with a one-second message, but opens no recovery
    // dialog.
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(fakes.preferences.values.contains("auto_save_data"));
    ASSERT_FALSE(fakes.messages.messages.empty());
    EXPECT_EQ(fakes.messages.last(), "Settings saved");
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 1000);
    EXPECT_EQ(screen->recoverDialog(), nullptr) << "saving offers nothing";

    // Changed after saving, so closing the dialog leaves 2 and answering yes brings back the saved
    // 6.
    screen->state().changeColumns(2);
    QTest::mouseClick(screen->reloadButton(), Qt::LeftButton);
    RecoverAutoSaveDialog* dialog = screen->recoverDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Recover Auto-Save?");
    // The prompt text is built from the record's time, which is the fake clock's current time at
    // the save.
    EXPECT_EQ(dialog->textLabel()->text(), recoverAutoSavePrompt(fakes.clock.current));

    dialog->close(); // closing otherwise is no
    EXPECT_EQ(screen->state().columns(), 2);
    EXPECT_EQ(screen->recoverDialog(), nullptr);

    QTest::mouseClick(screen->reloadButton(), Qt::LeftButton);
    ASSERT_NE(screen->recoverDialog(), nullptr);
    QTest::mouseClick(screen->recoverDialog()->yesButton(), Qt::LeftButton);
    EXPECT_EQ(screen->state().columns(), 6);
}

TEST_F(AutoSaveScreenTest, SaveThatCannotWriteSaysSoInsteadOfSaved) {
    fakes.preferences.values.insert("auto_save_enabled", false);
    start();
    // With the fake preferences refusing writes, the message carries the failure and stays longer
    // than the one-second success message.
    fakes.preferences.failWrites = true;
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(fakes.messages.messages.empty());
    EXPECT_TRUE(fakes.messages.last().startsWith("Could not save the settings: "))
        << fakes.messages.last().toStdString();
    EXPECT_GT(fakes.messages.messages.back().durationMs, 1000);
}

TEST_F(AutoSaveScreenTest, ReloadWithAnOldRecordShowsNothing) {
    fakes.preferences.values.insert("auto_save_enabled", false);
    // A record two hours old is past the one-hour limit, so Reload offers nothing and the start
    // grid of 3 columns stays.
    writeAutoSave(fakes.preferences, sampleRecord(fakes.clock.current - 2h));
    start();
    QTest::mouseClick(screen->reloadButton(), Qt::LeftButton);
    EXPECT_EQ(screen->recoverDialog(), nullptr);
    EXPECT_EQ(screen->state().columns(), 3);
}

TEST_F(AutoSaveScreenTest, KeyboardShortcutsUndoAndRedo) {
    start();
    screen->activateWindow();
    screen->state().changeColumns(5);
    // Ctrl+Z undoes, while both Ctrl+Y and Ctrl+Shift+Z redo the same change.
    QTest::keyClick(screen.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(screen->state().columns(), 3);
    QTest::keyClick(screen.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(screen->state().columns(), 5);
    QTest::keyClick(screen.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(screen.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(screen->state().columns(), 5);
}

} // namespace
} // namespace tavrel::testing
