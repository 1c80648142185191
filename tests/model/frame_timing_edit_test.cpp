/*
 * Checks the frame-timing edit helpers as plain functions with no shared state. It covers how
 * typed duration text is read, how easing names map to colours, and how timing entries become
 * summary lines, rounded duration text and timeline weights.
 */
#include "model/frame_timing_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrel {
namespace {

// From the cases, a duration is accepted only if it parses to a finite value above zero and no
// more than 3600000. Surrounding blanks, a leading plus, exponents and a leading dot are allowed.
// Commas, unit suffixes, inf, nan, overflow such as 1e400 and anything just past the bound give
// nullopt. The upper bound is inclusive: 3600000 passes and 3600000.5 does not.
TEST(FrameTimingEdit, TypedDurationsAreReadOnlyWhenFinitePositiveAndAtMostAnHour) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"150", 150.0},
        {"12.5", 12.5},
        {" 40 ", 40.0},
        {"+7", 7.0},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"3600000", 3600000.0},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"12ms", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"3600000.5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDurationText(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(FrameTimingEdit, EasingColoursAreExactAndCaseSensitive) {
    const std::uint32_t expected[] = {0xFF90CAF9u, 0xFFA5D6A7u, 0xFFFFCC80u, 0xFFCE93D8u,
                                      0xFFEF9A9Au, 0xFFF48FB1u, 0xFF80CBC4u};
    // ASSERT rather than EXPECT, so a list of another length stops the test before the loop
    // indexes expected[i] past the names that exist.
    ASSERT_EQ(easingTypes().size(), 7);
    EXPECT_EQ(easingTypes(), QStringList({"linear", "easeIn", "easeOut", "easeInOut", "bounce",
                                          "elastic", "back"}));
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(getEasingColor(easingTypes()[i]), expected[i]) << i;
    }
    // Matching is exact: a capitalised known name gets the same shared value as a name that is not
    // in the list at all.
    EXPECT_EQ(getEasingColor(QStringLiteral("Linear")), 0xFFEEEEEEu);
    EXPECT_EQ(getEasingColor(QStringLiteral("wobble")), 0xFFEEEEEEu);
}

// Worked numbers: 100+100+150 gives 350 ms and 0.35 s, and 350/3 = 116.67 shows as 117. For
// 12.5+0.5 the total 13 shows as 0.01 s, and the average 6.5 becomes 7, so halves go away from
// zero. An empty list reads zero throughout instead of dividing by a count of zero.
TEST(FrameTimingEdit, SummaryRoundsHalvesAwayFromZeroAndReadsZeroWithoutEntries) {
    const auto list = [](std::initializer_list<double> durations) {
        std::vector<FrameTimingPtr> out;
        for (double d : durations) {
            auto t = std::make_shared<FrameTiming>();
            t->durationMs = d;
            out.push_back(t);
        }
        return out;
    };
    EXPECT_EQ(
        timingSummaryLines(list({100, 100, 100, 100})),
        QStringList({"Total Duration: 400ms (0.40s)", "Frames: 4", "Average per frame: 100ms"}));
    EXPECT_EQ(
        timingSummaryLines(list({100, 100, 150})),
        QStringList({"Total Duration: 350ms (0.35s)", "Frames: 3", "Average per frame: 117ms"}));
    EXPECT_EQ(timingSummaryLines(list({12.5, 0.5})),
              QStringList({"Total Duration: 13ms (0.01s)", "Frames: 2", "Average per frame: 7ms"}));
    EXPECT_EQ(timingSummaryLines({}),
              QStringList({"Total Duration: 0ms (0.00s)", "Frames: 0", "Average per frame: 0ms"}));
    EXPECT_EQ(durationText(116.666), "117");
    EXPECT_EQ(durationText(2.5), "3");
    // 12.5 ms gives a weight of 1250, and a negative duration is clamped to 0 instead of giving a
    // negative weight.
    EXPECT_EQ(timelineWeight(12.5), 1250);
    EXPECT_EQ(timelineWeight(-3), 0);
}

} // namespace
} // namespace tavrel
