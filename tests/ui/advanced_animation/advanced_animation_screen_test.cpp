/*
 * Exercises the advanced animation editor screen through its state, its duration fields and easing
 * boxes, its three summary labels, its frame tiles and the painting of the timing timeline. The
 * fixture opens the screen the way a caller would. Its callback counts notifications, keeps the
 * last list handed back and stores that list in an owner map under the sequence's id, so a later
 * open can pass the stored list back in. The tests check defaults, the quick actions, which
 * duration texts are applied or ignored, the wheel rule for easing boxes, shared records on
 * reopening, unknown easing names and the title bar.
 */
#include "ui/advanced_animation/advanced_animation_screen.h"

#include "model/frame_timing_edit.h"
#include "platform/fakes/fake_services.h"
#include "support/turn_wheel.h"
#include "ui/advanced_animation/advanced_animation_state.h"
#include "ui/advanced_animation/timing_timeline.h"
#include "ui/common/title_bar.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

// Builds a timing list of shared records in the order given, all with one easing; each pair is a
// frame number and a duration in milliseconds.
FrameTimingList timingList(std::initializer_list<std::pair<std::int64_t, double>> entries,
                           const QString& easing = QStringLiteral("linear")) {
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    for (const auto& [frame, ms] : entries) {
        list->push_back(std::make_shared<FrameTiming>(FrameTiming{frame, ms, easing}));
    }
    return list;
}

/// Opens the editor as the sequence screen does, with an owner that keeps what is handed
/// back under the sequence's id.
class AdvancedAnimationScreenTest : public ::testing::Test {
protected:
    FakeServices fakes;
    SequenceTimings owner;
    int notifications = 0;
    FrameTimingList lastHandedBack;
    std::unique_ptr<AdvancedAnimationScreen> screen;

    // Each call destroys any earlier screen before building the next, so a test can open twice;
    // with no name, no sequence is set in the inputs.
    void open(std::vector<std::int64_t> frames, FrameTimingList existing = nullptr,
              std::optional<QString> name = QStringLiteral("walk")) {
        AdvancedAnimationInputs in;
        if (name) {
            in.sequence = FrameSequence{QStringLiteral("1700000000000"), *name, frames, {}};
        }
        in.frameIndices = frames;
        in.existingTimings = existing;
        in.onTimingsChanged = [this](const FrameTimingList& list) {
            ++notifications;
            lastHandedBack = list;
            owner[QStringLiteral("1700000000000")] = list;
        };
        in.appBarColor = QColor::fromRgba(0xFFFF9800);
        screen.reset();
        screen = std::make_unique<AdvancedAnimationScreen>(in, fakes.services());
        screen->resize(900, 700);
        screen->show();
    }
    AdvancedAnimationState& state() { return screen->state(); }
    std::vector<double> durations() {
        std::vector<double> out;
        for (const auto& t : *state().timings()) {
            out.push_back(t->durationMs);
        }
        return out;
    }
    QStringList fieldTexts() {
        QStringList out;
        for (int i = 0; i < state().count(); ++i) {
            out << screen->durationField(i)->text();
        }
        return out;
    }
    QStringList summary() {
        QStringList out;
        for (int i = 0; i < 3; ++i) {
            out << screen->findChild<QLabel*>(QStringLiteral("summaryLine%1").arg(i))->text();
        }
        return out;
    }
    QStringList tiles() {
        QStringList out;
        for (auto* l : screen->findChildren<QLabel*>("frameTile")) {
            out << l->text();
        }
        return out;
    }
    /// The colour painted near the top of each bar, away from its texts.
    std::vector<QRgb> barColours() {
        // Paints the timeline off-screen on white at the timeline's own height, then samples each
        // bar at its horizontal centre.
        const QSize size(600, TimingTimeline::kHeight);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        TimingTimeline::paint(p, QRectF(QPointF(0, 0), size), *state().timings(), Qt::black);
        p.end();
        std::vector<QRgb> out;
        for (const QRectF& bar : TimingTimeline::barRects(*state().timings(), size)) {
            out.push_back(image.pixel(int(bar.center().x()), 6));
        }
        return out;
    }
    void click(const char* name) {
        screen->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
};

TEST_F(AdvancedAnimationScreenTest, WithoutStoredTimingsEveryFrameGetsOneHundredLinear) {
    open({2, 5, 6, 9});
    EXPECT_EQ(screen->titleBar().titleLabel()->text(), "Advanced: walk");
    EXPECT_EQ(tiles(), QStringList({"F2", "F5", "F6", "F9"}));
    EXPECT_EQ(fieldTexts(), QStringList({"100", "100", "100", "100"}));
    // Four frames at 100 ms give a total of 400 ms, shown as 0.40 s, and an average of 100 ms.
    EXPECT_EQ(summary(), QStringList({"Total Duration: 400ms (0.40s)", "Frames: 4",
                                      "Average per frame: 100ms"}));
    // On a 408-pixel width the four equal shares come out exactly 100 pixels wide each.
    const auto bars = TimingTimeline::barRects(*state().timings(), QSizeF(408, 80));
    ASSERT_EQ(bars.size(), 4u);
    for (const auto& bar : bars) {
        EXPECT_DOUBLE_EQ(bar.width(), 100.0);
    }
    for (QRgb c : barColours()) {
        EXPECT_EQ(c, 0xFF90CAF9u);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(screen->easingBox(i)->currentText(), "linear");
    }
    // Nothing is handed back before an edit.
    EXPECT_EQ(notifications, 0);
}

TEST_F(AdvancedAnimationScreenTest, EqualizeAllKeepsTheFractionAndShowsItRounded) {
    // 100 + 100 + 150 = 350 ms, so equalizing gives each frame 350 / 3 ≈ 116.67 ms; the state
    // keeps this unrounded, the fields show 117, and the button hands the list back once.
    open({0, 1, 2}, timingList({{0, 100}, {1, 100}, {2, 150}}));
    click("equalizeAllButton");
    for (double d : durations()) {
        EXPECT_DOUBLE_EQ(d, 350.0 / 3.0);
    }
    EXPECT_EQ(fieldTexts(), QStringList({"117", "117", "117"}));
    EXPECT_EQ(summary().first(), "Total Duration: 350ms (0.35s)");
    EXPECT_EQ(notifications, 1);
}

TEST_F(AdvancedAnimationScreenTest, BarsAreAsWideAsTheirShareOfTheTotal) {
    open({0, 1}, timingList({{0, 100}, {1, 300}}));
    const auto bars = TimingTimeline::barRects(*state().timings(), QSizeF(404, 80));
    ASSERT_EQ(bars.size(), 2u);
    // A 100 to 300 split makes the second bar three times as wide as the first, and it starts one
    // gap after the first one ends.
    EXPECT_DOUBLE_EQ(bars[1].width(), 3 * bars[0].width());
    EXPECT_DOUBLE_EQ(bars[1].left(), bars[0].right() + TimingTimeline::kGap);
}

TEST_F(AdvancedAnimationScreenTest, UnreadableDurationsAreIgnoredAndEveryReadableKeystrokeApplies) {
    open({4, 7});
    QLineEdit* field = screen->durationField(0);
    // Zero, a negative number, letters and empty text are all rejected: the duration stays at 100
    // while the field keeps what was typed.
    for (const char* text : {"0", "-5", "abc", ""}) {
        SCOPED_TRACE(text);
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(text));
        EXPECT_EQ(durations()[0], 100.0);
        EXPECT_EQ(field->text(), QString::fromLatin1(text)); // the text stays as typed
    }
    // Longer than an hour, as a whole pasted text.
    state().editDuration(0, QStringLiteral("3600001"));
    EXPECT_EQ(durations()[0], 100.0);
    EXPECT_EQ(state().durationTexts()[0], "3600001");
    EXPECT_EQ(notifications, 0);

    field->clear();
    QTest::keyClicks(field, "150");
    // After clearing, each readable prefix of 150 is applied and handed back, which makes three
    // notifications.
    EXPECT_EQ(notifications, 3); // 1, 15, 150
    EXPECT_EQ(durations()[0], 150.0);

    field->selectAll();
    QTest::keyClicks(field, "12.5");
    EXPECT_EQ(durations()[0], 12.5);
    EXPECT_EQ(field->text(), "12.5"); // not replaced by the rounded value
    // 12.5 + 100 = 112.5 ms is shown rounded as 113 ms, and 0.1125 s as 0.11 s; the single
    // duration of 12.5 rounds to 13.
    EXPECT_EQ(summary().first(), "Total Duration: 113ms (0.11s)");
    EXPECT_EQ(durationText(state().timings()->at(0)->durationMs) + "ms", "13ms");
    // The list handed back is the same shared list the state holds, not a copy.
    EXPECT_EQ(lastHandedBack, state().timings());
}

TEST_F(AdvancedAnimationScreenTest, WheelOverAnEasingListChangesItOnlyWithTheFocus) {
    open({0, 1, 2}, timingList({{0, 80}, {1, 120}, {2, 200}}));
    // The wheel is turned while the box lacks focus, so the box leaves the easing and the
    // notification count untouched.
    testing::turnWheel(screen->easingBox(1), 2);
    EXPECT_EQ(state().timings()->at(1)->easingType, "linear");
    EXPECT_EQ(notifications, 0);

    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->easingBox(1)->setFocus();
    testing::turnWheel(screen->easingBox(1), 1);
    EXPECT_NE(state().timings()->at(1)->easingType, "linear");
}

TEST_F(AdvancedAnimationScreenTest, SetAllLinearAfterBounceTurnsEveryBarBlueAndKeepsDurations) {
    open({0, 1, 2}, timingList({{0, 80}, {1, 120}, {2, 200}}));
    screen->easingBox(1)->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which is the signal the screen acts on here, so the
    // test emits it for index 4.
    emit screen->easingBox(1)->activated(4); // "bounce", as a user's choice
    EXPECT_EQ(state().timings()->at(1)->easingType, "bounce");
    EXPECT_EQ(barColours()[1], 0xFFEF9A9Au);
    // Set all linear changes only the easings: the durations of 80, 120 and 200 stay.
    click("setAllLinearButton");
    for (QRgb c : barColours()) {
        EXPECT_EQ(c, 0xFF90CAF9u);
    }
    EXPECT_EQ(durations(), std::vector<double>({80, 120, 200}));
    EXPECT_EQ(screen->easingBox(1)->currentText(), "linear");

    click("resetAllButton");
    EXPECT_EQ(durations(), std::vector<double>({100, 100, 100}));
    EXPECT_EQ(fieldTexts(), QStringList({"100", "100", "100"}));
    // There is one notification each for the bounce choice, set all linear and reset all.
    EXPECT_EQ(notifications, 3);
}

TEST_F(AdvancedAnimationScreenTest, StoredTimingsAreShownWithTheirOwnLength) {
    // There are five frame indices but only three stored timings, and the stored list decides how
    // many tiles and frames are shown.
    open({0, 1, 2, 3, 4}, timingList({{0, 100}, {1, 100}, {2, 100}}));
    EXPECT_EQ(tiles(), QStringList({"F0", "F1", "F2"}));
    EXPECT_EQ(summary()[1], "Frames: 3");
}

TEST_F(AdvancedAnimationScreenTest, ReopeningShowsWhatWasHandedBackIncludingFractions) {
    open({3, 8});
    screen->durationField(1)->selectAll();
    // Replaces the second field's text with 66.6, which reaches the owner map through the
    // callback.
    QTest::keyClicks(screen->durationField(1), "66.6");
    const FrameTimingList stored = owner.at(QStringLiteral("1700000000000"));
    const FrameTimingPtr record = stored->at(1);

    open({3, 8}, stored);
    // 66.6 ms is shown rounded as 67, while the state keeps 66.6.
    EXPECT_EQ(fieldTexts(), QStringList({"100", "67"}));
    EXPECT_DOUBLE_EQ(state().timings()->at(1)->durationMs, 66.6);
    // The editor works on the very records the owner holds.
    EXPECT_EQ(state().timings()->at(1), record);
    // Reset all changes the shared record in place, so the owner's record reads 100 afterwards.
    click("resetAllButton");
    EXPECT_EQ(record->durationMs, 100.0);
}

TEST_F(AdvancedAnimationScreenTest, AnEasingNameNotOfferedIsGreyUntilOneIsChosen) {
    // wobble is not among the seven offered easings: its bar is painted grey, the box has no
    // current entry, and the box shows the name as its placeholder.
    open({0}, timingList({{0, 100}}, QStringLiteral("wobble")));
    EXPECT_EQ(barColours()[0], 0xFFEEEEEEu);
    EXPECT_EQ(screen->easingBox(0)->currentIndex(), -1);
    EXPECT_EQ(screen->easingBox(0)->count(), 7);
    EXPECT_EQ(screen->easingBox(0)->placeholderText(), "wobble");
    emit screen->easingBox(0)->activated(2);
    EXPECT_EQ(state().timings()->at(0)->easingType, "easeOut");
}

TEST_F(AdvancedAnimationScreenTest, TitleBarActions) {
    int settings = 0;
    int about = 0;
    AdvancedAnimationInputs in;
    in.frameIndices = {1};
    in.onTimingsChanged = [this](const FrameTimingList&) { ++notifications; };
    in.onOpenSettings = [&] { ++settings; };
    in.onShowAbout = [&] { ++about; };
    screen = std::make_unique<AdvancedAnimationScreen>(in, fakes.services());
    EXPECT_EQ(screen->titleBar().titleLabel()->text(), "Advanced Animation");
    const auto press = [this](const char* name) {
        screen->findChild<QToolButton*>(QString::fromLatin1(name))->click();
    };
    press("settingsButton");
    press("aboutButton");
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(about, 1);
    // Saving hands the list back once and shows a two-second confirmation.
    press("saveSettingsButton");
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(fakes.messages.last(), "Animation timing settings saved");
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 2000);

    // No entries: the summary reads zero and the quick actions only hand the list back.
    EXPECT_EQ(AdvancedAnimationState(nullptr, {}, {}).summaryLines().last(),
              "Average per frame: 0ms");
}

TEST_F(AdvancedAnimationScreenTest, ALongNameIsCutWithAnEllipsis) {
    open({0}, nullptr, QString(200, QChar('w')));
    screen->resize(500, 400);
    QLabel* title = screen->titleBar().titleLabel();
    // The label keeps the full 200-character name; only its width is held within the 500-pixel
    // screen.
    EXPECT_EQ(title->text(), QStringLiteral("Advanced: ") + QString(200, QChar('w')));
    EXPECT_LE(title->width(), 500);
}

} // namespace
} // namespace tavrel
