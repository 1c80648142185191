// Every dialog answers the keyboard alike: Enter presses the button that has the focus, or the
// dialog's default one, and Escape cancels.
#include "ui/common/scrolling_dialog.h"
#include "ui/frame_sequence/create_sequence_dialog.h"
#include "ui/frame_sequence/delete_sequence_dialog.h"
#include "ui/frame_sequence/rename_sequence_dialog.h"
#include "ui/settings/how_to_use_dialog.h"
#include "ui/sprite_sheet_tester/recover_auto_save_dialog.h"
#include "ui/sprite_sheet_tester/save_preset_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrel {
namespace {

// One keyboard scenario: which dialog to open, what to type and how many Tabs to press before the
// final key, and the result expected.
struct KeyCase {
    const char* what;
    // Returns a new dialog; the loop takes ownership through a unique_ptr.
    std::function<QDialog*()> make;
    QString typed; ///< typed into the widget that has the focus first
    int tabs;      ///< Tab presses before the key
    Qt::Key key;
    int expected; ///< QDialog::Accepted, QDialog::Rejected, or -1: still open
};

/// Opens the dialog, types, tabs and presses the key where the focus is, as a user would.
int answer(QDialog& dialog, const KeyCase& c) {
    dialog.show();
    dialog.activateWindow();
    // Waits until the window is active, so key clicks reach the widget that has the focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    if (!c.typed.isEmpty()) {
        // Typed into whichever widget has the focus on opening, which checks the initial focus as
        // well.
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
    }
    for (int i = 0; i < c.tabs; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Made after typing and tabbing, so only a finish caused by the final key is recorded.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::keyClick(QApplication::focusWidget(), c.key);
    // The first argument of finished is the result code; no emission means the dialog is still
    // open.
    return finished.isEmpty() ? -1 : finished.first().first().toInt();
}

TEST(DialogKeys, EnterAnswersTheFocusedOrDefaultButtonAndEscapeCancels) {
    const auto recover = [] {
        return new RecoverAutoSaveDialog(QStringLiteral("Recover Auto-Save?"),
                                         QStringLiteral("Found auto-saved data."));
    };
    const auto savePreset = [] { return new SavePresetDialog; };
    const auto createSequence = [] {
        return new CreateSequenceDialog(
            QStringLiteral("Selected frames: [0, 1]"),
            [](const QString& name, const QString&) { return !name.trimmed().isEmpty(); });
    };
    const auto deleteSequence = [] { return new DeleteSequenceDialog(QStringLiteral("walk")); };
    const auto renameSequence = [] {
        return new RenameSequenceDialog(
            QStringLiteral("walk"), [](const QString& name) { return !name.trimmed().isEmpty(); });
    };
    const auto howToUse = [] { return new HowToUseDialog; };
    // Matches the -1 that answer returns when no finished signal came.
    constexpr int open = -1;
    // The Tab counts move the focus onto a particular button, e.g. one Tab in the recover dialog
    // reaches No, whose Enter declines.
    const KeyCase cases[] = {
        {"recover: Enter restores", recover, {}, 0, Qt::Key_Return, QDialog::Accepted},
        {"recover: Enter on No declines", recover, {}, 1, Qt::Key_Return, QDialog::Rejected},
        {"recover: Escape declines", recover, {}, 0, Qt::Key_Escape, QDialog::Rejected},
        {"preset: Enter in the name saves", savePreset, "Walk", 0, Qt::Key_Return,
         QDialog::Accepted},
        {"preset: keypad Enter saves too", savePreset, "Walk", 0, Qt::Key_Enter, QDialog::Accepted},
        {"preset: Enter with no name waits", savePreset, "  ", 0, Qt::Key_Return, open},
        {"preset: Enter on Cancel cancels", savePreset, "Walk", 1, Qt::Key_Return,
         QDialog::Rejected},
        {"preset: Escape cancels", savePreset, "Walk", 0, Qt::Key_Escape, QDialog::Rejected},
        {"create: Enter on Cancel cancels", createSequence, "walk", 2, Qt::Key_Return,
         QDialog::Rejected},
        {"delete: Enter at once keeps the sequence",
         deleteSequence,
         {},
         0,
         Qt::Key_Return,
         QDialog::Rejected},
        {"delete: Enter on Delete deletes",
         deleteSequence,
         {},
         1,
         Qt::Key_Return,
         QDialog::Accepted},
        {"delete: Escape keeps the sequence",
         deleteSequence,
         {},
         1,
         Qt::Key_Escape,
         QDialog::Rejected},
        {"rename: Enter renames", renameSequence, "run", 0, Qt::Key_Return, QDialog::Accepted},
        {"rename: Escape keeps the name", renameSequence, "run", 0, Qt::Key_Escape,
         QDialog::Rejected},
        {"how to use: Enter closes", howToUse, {}, 0, Qt::Key_Return, QDialog::Rejected},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each dialog is deleted at the end of its own case.
        std::unique_ptr<QDialog> dialog(c.make());
        EXPECT_EQ(answer(*dialog, c), c.expected);
    }
}

TEST(DialogKeys, EnterInThePresetNameHandsOverTheTrimmedName) {
    SavePresetDialog dialog;
    QSignalSpy accepted(&dialog, &SavePresetDialog::nameAccepted);
    // The dialog is passed in directly, so the case's description and factory stay empty; the
    // spaces around the name test trimming.
    answer(dialog, {"", {}, "  32x32 Grid ", 0, Qt::Key_Return, QDialog::Accepted});
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted.first().first().toString(), "32x32 Grid");
}

} // namespace
} // namespace tavrel
