/*
 * Checks the preview-panel text helpers, the sequence id generator and the selection of cells a
 * sequence previews. The helpers turn a frame rate into lines, periods and captions. previewFrames
 * maps a sequence's indices onto the grid's cell list.
 */
#include "model/frame_grid.h"
#include "model/preview_texts.h"
#include "model/sequence_list.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrel {
namespace {

// 0.125 is exact in binary, so it is a true half and rounds up to 0.13. 62.5 rounds to 63. 2.5 at
// one decimal needs no rounding.
TEST(PreviewTexts, FixedDecimalsRoundExactHalvesUpward) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {62.5, 0, "63"},   {100.0, 0, "100"}, {50.0, 0, "50"},    {0.4, 2, "0.40"},
        {16.0, 1, "16.0"}, {2.5, 1, "2.5"},   {0.125, 2, "0.13"}, {33.333, 0, "33"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixedDecimals(c.value, c.decimals), QString::fromLatin1(c.text))
            << c.value << " with " << c.decimals;
    }
}

TEST(PreviewTexts, LinesUnderTheSpeedSlider) {
    // 1000/16 = 62.5 ms shows as 63. Four frames at 10 FPS last 0.4 s, shown with two decimals.
    EXPECT_EQ(currentFpsLine(16), "Current: 16.0 FPS");
    EXPECT_EQ(frameDurationLine(16), "Frame duration: 63 ms");
    EXPECT_EQ(frameDurationLine(10), "Frame duration: 100 ms");
    EXPECT_EQ(totalAnimationLine(4, 10), "Total animation time: 0.40s");
    // A rate that gives no duration never shows "inf".
    EXPECT_EQ(frameDurationLine(0), "Frame duration: - ms");
}

TEST(PreviewTexts, TimerPeriodRoundsHalvesAwayFromZero) {
    struct Case {
        double fps;
        std::int64_t ms;
    };
    // 1000/7 = 142.86 rounds to 143 ms and 1000/2.5 gives 400. Zero and negative rates give a
    // period of 0 instead of a division by zero.
    for (const auto& c : {Case{10, 100}, Case{30, 33}, Case{16, 63}, Case{7, 143}, Case{2.5, 400},
                          Case{0, 0}, Case{-4, 0}}) {
        EXPECT_EQ(previewPeriodMs(c.fps), c.ms) << c.fps;
    }
    EXPECT_EQ(previewRateText(2.5), "2.5 FPS");
    EXPECT_EQ(previewRateText(12), "12.0 FPS");
    // The first argument is a zero-based position shown plus one, so 2 reads "Frame 3", followed
    // by the frame count and the cell index.
    EXPECT_EQ(previewCaption(2, 3, 7), "Frame 3 of 3 · cell 7");
}

// Each id starts from the time point's milliseconds and moves to the next number not already used
// by a sequence in the list.
TEST(SequenceIds, SequencesMadeInOneMillisecondGetTheNextFreeNumber) {
    const TimePoint t{std::chrono::milliseconds(1'765'000'000'123)};
    std::vector<FrameSequence> sequences;
    for (const char* expected : {"1765000000123", "1765000000124", "1765000000125"}) {
        const QString id = uniqueSequenceId(t, sequences);
        EXPECT_EQ(id, QString::fromLatin1(expected));
        sequences.push_back(FrameSequence{id, QStringLiteral("walk"), {0, 1}, std::nullopt});
    }
}

TEST(PreviewFrames, SequenceIndicesPickCellsInTheirOrder) {
    const FrameList cells = calculateFrames(GridParams{}); // 3 x 4
    // With no sequence the same cell list is returned.
    EXPECT_EQ(previewFrames(cells, std::nullopt), cells) << "all cells: the list itself";

    FrameSequence s;
    s.frames = {0, 1, 40, 7, 7, -1};
    // From 0, 1, 40, 7, 7, −1 on a 12-cell grid, 40 and −1 are dropped and the repeated 7 appears
    // twice, in sequence order.
    const FrameList list = previewFrames(cells, s);
    ASSERT_EQ(list->size(), 4u) << "indices outside the grid are skipped, repeats repeat";
    EXPECT_EQ((*list)[0].index, 0);
    EXPECT_EQ((*list)[1].index, 1);
    EXPECT_EQ((*list)[2].index, 7);
    EXPECT_EQ((*list)[3].index, 7);
}

} // namespace
} // namespace tavrel
