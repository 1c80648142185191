/*
 * Checks that sequence ids stay unique when two sequences are created with the same id. It also
 * checks that deletion goes by id and keeps another sequence active, and that timings outlive
 * their sequence.
 */
#include "ui/sprite_sheet_tester/sprite_sheet_tester_fixture.h"

namespace tavrel {
namespace {

using testing::SpriteSheetTesterTest;

FrameSequence sequence(const QString& id, const QString& name) {
    // Two frames and nothing in the last field.
    return FrameSequence{id, name, {0, 1}, std::nullopt};
}

TEST_F(SpriteSheetTesterTest, SequenceIdsStayUniqueAndDeletionGoesById) {
    start(QSize(192, 256));
    state->createSequence(sequence(QStringLiteral("100"), QStringLiteral("walk")));
    // Made in the same millisecond: the later one takes the next free number.
    state->createSequence(sequence(QStringLiteral("100"), QStringLiteral("walk")));
    ASSERT_EQ(state->sequences().size(), 2u);
    const QString second = state->sequences()[1].id;
    EXPECT_EQ(state->sequences()[0].id, "100");
    EXPECT_NE(second, "100");
    EXPECT_EQ(state->activeSequence()->id, second);

    auto timings = std::make_shared<std::vector<FrameTimingPtr>>();
    timings->push_back(std::make_shared<FrameTiming>());
    // Timings stored under the second id, checked again after that sequence is deleted.
    state->changeSequenceTimings(second, timings);

    state->deleteSequence(QStringLiteral("100"));
    ASSERT_EQ(state->sequences().size(), 1u);
    EXPECT_EQ(state->activeSequence()->id, second) << "another sequence's deletion keeps it";
    state->deleteSequence(second);
    EXPECT_TRUE(state->sequences().empty());
    EXPECT_FALSE(state->activeSequence());
    EXPECT_EQ(state->sequenceTimings().count(second), 1u) << "timings stay after deletion";
}

} // namespace
} // namespace tavrel
