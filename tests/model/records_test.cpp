/*
 * Checks the map forms written and read by the frame records and how ImageSource derives display
 * names and compares sources.
 */
#include "model/frame_rect.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"
#include "model/image_source.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// Fractions are truncated toward zero, not floored: −0.5 becomes 0 and −200.5 becomes −200, while
// 33.75 becomes 33 and 211.4 becomes 211.
TEST(FrameRecords, FrameRectMapTruncatesTowardZero) {
    FrameRect f{7, 1, 2, -0.5, -200.5, 33.75, 211.4};
    EXPECT_EQ(f.toMap().dump(),
              R"({"index":7,"row":1,"col":2,"x":0,"y":-200,"width":33,"height":211})");
}

// The id never appears in the map. A description that is absent or an empty string is left out,
// and only non-empty text is written after frames.
TEST(FrameRecords, SequenceMapOmitsEmptyDescriptionAndId) {
    FrameSequence s{QStringLiteral("123"), QStringLiteral("walk"), {0, 2, 1}, std::nullopt};
    EXPECT_EQ(s.toMap().dump(), R"({"name":"walk","frames":[0,2,1]})");
    s.description = QString();
    EXPECT_EQ(s.toMap().dump(), R"({"name":"walk","frames":[0,2,1]})");
    s.description = QStringLiteral("left foot first");
    EXPECT_EQ(s.toMap().dump(),
              R"({"name":"walk","frames":[0,2,1],"description":"left foot first"})");
}

// A missing easingType reads as "linear", and an integer durationMs is written back with a
// fraction. A fractional or text frame index, a text duration and a non-object root all throw
// std::invalid_argument.
TEST(FrameRecords, TimingMapForms) {
    const FrameTiming t = FrameTiming::fromMap(Json::parse(R"({"frameIndex":2,"durationMs":150})"));
    EXPECT_EQ(t.frameIndex, 2);
    EXPECT_EQ(t.durationMs, 150.0);
    EXPECT_EQ(t.easingType, QStringLiteral("linear"));
    EXPECT_EQ(t.toMap().dump(), R"({"frameIndex":2,"durationMs":150.0,"easingType":"linear"})");

    for (const char* bad : {R"({"frameIndex":2.5,"durationMs":1})", R"({"frameIndex":"2"})",
                            R"({"frameIndex":1,"durationMs":"fast"})", "[]"}) {
        EXPECT_THROW(FrameTiming::fromMap(Json::parse(bad)), std::invalid_argument) << bad;
    }
}

TEST(FrameRecords, ImageSourceNamesAndEquality) {
    // The display name is the text after the last slash or backslash, whichever comes last, so
    // mixed separators work.
    const auto asset = ImageSource::asset(QStringLiteral("assets/sprites/sub/b.png"));
    EXPECT_EQ(asset.displayName, QStringLiteral("b.png"));
    EXPECT_TRUE(asset.isAsset);

    const struct {
        const char* path;
        const char* name;
    } files[] = {{"C:\\sheets\\hero.png", "hero.png"},
                 {"/home/ann/art/hero.png", "hero.png"},
                 {"hero.png", "hero.png"},
                 {"/mixed\\dir/x.png", "x.png"}};
    for (const auto& f : files) {
        EXPECT_EQ(ImageSource::file(QString::fromUtf8(f.path)).displayName,
                  QString::fromUtf8(f.name));
    }

    // Equality and hashing ignore displayName but not the asset flag: the same path as an asset
    // differs from it as a file.
    auto a = ImageSource::file(QStringLiteral("/a/hero.png"));
    auto b = a;
    b.displayName = QStringLiteral("other");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_FALSE(a == ImageSource::asset(QStringLiteral("/a/hero.png")));
}

} // namespace
} // namespace tavrel
