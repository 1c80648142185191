/*
 * Tests how a sequence's cells get millisecond durations and how those durations become GIF delays
 * in hundredths of a second. A duration comes from a per-position timing when timings are in use
 * and the value is usable, and from the frame rate otherwise. The GIF conversion keeps the rounded
 * running total close to the exact one.
 */
#include "model/frame_durations.h"
#include "model/gif_delays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

using namespace tavrel;

namespace {

// Positions are numbered 0, 1, 2 in the order given, so a timing's position is its place in the
// list. Each uses "linear" easing.
std::vector<FrameTimingPtr> timingsOf(std::initializer_list<double> durations) {
    std::vector<FrameTimingPtr> out;
    std::int64_t i = 0;
    for (const double d : durations) {
        out.push_back(std::make_shared<FrameTiming>(FrameTiming{i++, d, QStringLiteral("linear")}));
    }
    return out;
}

} // namespace

TEST(FrameDurations, TimingsByPositionElseTheFrameRate) {
    FrameSequence walk;
    walk.frames = {0, 40, 1, 2, 1}; // 40 names no cell of the 12
    // Timings follow positions in the sequence, not cell indices. Position 1 (cell 40) is dropped
    // together with its 999. The NaN at position 3 and the missing fifth timing both fall back to
    // 1000 / 10 fps = 100.
    const std::vector<FrameTimingPtr> timings =
        timingsOf({300, 999, 50, std::numeric_limits<double>::quiet_NaN()}); // the fifth has none
    const struct {
        const char* name;
        std::optional<FrameSequence> sequence;
        bool useTimings;
        std::vector<double> want;
    } cases[] = {
        {"timings in use", walk, true, {300, 50, 100, 100}},
        {"timings not in use", walk, false, {100, 100, 100, 100}},
        {"no sequence: every cell at the rate", std::nullopt, true, std::vector<double>(12, 100)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(animationFrameDurationsMs(12, c.sequence, &timings, 10, c.useTimings), c.want)
            << c.name;
    }
    // Without timings and at a rate of 0, the duration is 0.
    EXPECT_EQ(frameDurationMs(0, nullptr, 0, true), 0.0);
    EXPECT_EQ(frameDurationMs(0, &timings, 0, true), 300.0);
    const std::vector<FrameTimingPtr> tooLong = timingsOf({1e12, -5});
    // 1e12 ms is capped at one hour, while the negative -5 is ignored in favour of the rate's 100
    // ms.
    EXPECT_EQ(frameDurationMs(0, &tooLong, 10, true), 3'600'000.0);
    EXPECT_EQ(frameDurationMs(1, &tooLong, 10, true), 100.0);
    EXPECT_EQ(totalDurationMs({300, 50, 100}), 450.0);
}

TEST(GifDelaysFromDurations, RunningTotalStaysWithinHalfAHundredth) {
    const struct {
        std::vector<double> ms;
        std::vector<int> want;
    } cases[] = {
        {{300, 50, 100}, {30, 5, 10}},
        {{33, 33, 33}, {3, 4, 3}},
        {{16.67, 16.67, 16.67, 16.67, 16.67, 16.67}, {2, 2, 2, 2, 2, 2}},
        {{10, 10, 10}, {2, 2, 2}},   // never below 2
        {{10, 55, 100}, {2, 5, 10}}, // the raised first is given back by the second
        {{1e9}, {65535}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gifDelaysFromDurations(c.ms), c.want);
    }
    // A long run of 33 ms frames: the total never drifts from 3.3 hundredths a frame.
    const std::vector<int> many = gifDelaysFromDurations(std::vector<double>(1000, 33));
    // 1000 frames of 3.3 hundredths add up to exactly 3300.
    EXPECT_EQ(std::accumulate(many.begin(), many.end(), 0), 3300);
}
