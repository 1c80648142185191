/*
 * Checks the JSON text of a SpriteSheetPreset and the PresetList built from stored entries.
 * fromJson returns either a preset or an error text naming the faulty field. PresetList logs each
 * entry it cannot read and keeps it as it came, in its place, so toStoredEntries writes unreadable
 * entries back unchanged around the readable ones. Further checks cover append, which gives
 * clashing ids the next free number, and takeById followed by putBack.
 */
#include "model/preset.h"
#include "model/preset_list.h"
#include "platform/fakes/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavrel {
namespace {

// The parsed value is dereferenced without a check, so callers must pass valid local ISO text.
TimePoint at(const char* local) {
    return *parseLocalIso(QString::fromLatin1(local));
}

// The sample mixes a fractional height, a negative offset and two timestamps of different
// sub-second precision. Serialising and parsing both get exercised on awkward values.
SpriteSheetPreset sample() {
    SpriteSheetPreset p;
    p.id = "1765000000000";
    p.name = "64x64 Standard";
    p.frameWidth = 64;
    p.frameHeight = 32.5;
    p.sheetOffsetX = -3;
    p.columns = 8;
    p.rows = 2;
    p.createdAt = at("2026-12-16T06:45:12.123");
    p.lastUsed = at("2026-12-16T07:00:00.000250");
    return p;
}

TEST(PresetJson, CompactFixedOrderWithFractions) {
    // Keys come in one fixed order with no whitespace. Every decimal field is written with a
    // fraction even when whole (64.0, 0.0), while columns and rows stay integers. Each timestamp
    // keeps its own sub-second digits: three for createdAt and six for lastUsed.
    EXPECT_EQ(sample().toJson(),
              R"({"id":"1765000000000","name":"64x64 Standard","frameWidth":64.0,)"
              R"("frameHeight":32.5,"sheetOffsetX":-3.0,"sheetOffsetY":0.0,)"
              R"("horizontalSpacing":0.0,"verticalSpacing":0.0,"columns":8,"rows":2,)"
              R"("createdAt":"2026-12-16T06:45:12.123","lastUsed":"2026-12-16T07:00:00.000250"})");
}

// The round trip checks both struct equality and identical re-serialised text. The far-future
// createdAt checks that a timestamp near the end of the four-digit years survives reading and
// writing.
TEST(PresetJson, RoundTripKeepsEveryField) {
    SpriteSheetPreset farFuture = sample();
    farFuture.createdAt = at("9999-12-31T23:59:59.999");
    for (const SpriteSheetPreset& p : {sample(), farFuture}) {
        const auto back = SpriteSheetPreset::fromJson(p.toJson());
        ASSERT_TRUE(back) << back.error().toStdString();
        EXPECT_EQ(*back, p);
        EXPECT_EQ(back->toJson(), p.toJson());
    }
    EXPECT_TRUE(farFuture.toJson().contains(R"("createdAt":"9999-12-31T23:59:59.999")"));
}

TEST(PresetJson, LastUsedMissingOrNullIsNoneAndWrittenAsNull) {
    // An absent key and an explicit null both read as no lastUsed, and both are written back as an
    // explicit null at the end. A width stored without a fraction gains one on output.
    for (const char* tail : {"}", R"(,"lastUsed":null})"}) {
        const QString text =
            QStringLiteral(R"({"id":"1","name":"a","frameWidth":64,"frameHeight":64,)"
                           R"("sheetOffsetX":0,"sheetOffsetY":0,"horizontalSpacing":0,)"
                           R"("verticalSpacing":0,"columns":3,"rows":4,)"
                           R"("createdAt":"2026-01-02T03:04:05.000")") +
            QString::fromLatin1(tail);
        const auto p = SpriteSheetPreset::fromJson(text);
        ASSERT_TRUE(p) << tail << p.error().toStdString();
        EXPECT_FALSE(p->lastUsed.has_value());
        EXPECT_DOUBLE_EQ(p->frameWidth, 64.0); // stored without a fraction, read as a double
        EXPECT_TRUE(p->toJson().endsWith(R"("lastUsed":null})")) << p->toJson().toStdString();
        EXPECT_TRUE(p->toJson().contains(R"("frameWidth":64.0)"));
    }
}

// Each case spoils one field of an otherwise valid map, and the error text must name that field. A
// non-object root names "object".
TEST(PresetJson, FaultyTextsAreRefusedWithAReason) {
    Json good = sample().toMap();
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* reasonPart;
    };
    const std::vector<Case> cases = {
        {"missing name", [](Json& j) { j.erase("name"); }, "name"},
        {"text width", [](Json& j) { j["frameWidth"] = "64"; }, "frameWidth"},
        {"fractional columns", [](Json& j) { j["columns"] = 3.5; }, "columns"},
        {"bad date", [](Json& j) { j["createdAt"] = "yesterday"; }, "createdAt"},
        {"numeric lastUsed", [](Json& j) { j["lastUsed"] = 5; }, "lastUsed"},
        {"array", [](Json& j) { j = Json::array(); }, "object"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case, so one spoil never carries into the next case.
        Json j = good;
        c.spoil(j);
        const auto p = SpriteSheetPreset::fromJson(fromStd(j.dump()));
        EXPECT_FALSE(p) << c.what;
        EXPECT_TRUE(p.error().contains(QString::fromLatin1(c.reasonPart))) << c.what;
    }
    EXPECT_FALSE(SpriteSheetPreset::fromJson("{not json"));
}

// makePreset trims surrounding blanks, tabs included, and refuses a name that is blank after
// trimming. It takes the id from millisecondsId(now), sets createdAt and lastUsed to now, and
// copies the grid unchanged.
TEST(MakePreset, TrimsTheNameAndTakesTheGrid) {
    GridParams g;
    g.frameWidth = 32.7;
    g.columns = 5;
    const TimePoint now = at("2026-12-16T06:45:12.123");
    const auto p = makePreset("  Walk grid \t", g, now);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Walk grid");
    EXPECT_EQ(p->id, millisecondsId(now));
    EXPECT_EQ(p->grid(), g);
    EXPECT_EQ(p->createdAt, now);
    EXPECT_EQ(p->lastUsed, now);
    // The subtitle drops the fraction of the width (32.7 shows 32), and the 4 rows and 64 height
    // come from GridParams defaults.
    EXPECT_EQ(presetSubtitle(*p), "5x4 grid, 32x64 frames");
    EXPECT_FALSE(makePreset("   ", g, now));
}

// The broken entry lacks frameWidth, so it logs one line naming that field and is counted as
// unreadable. After a is removed and c appended, the stored order is broken, updated b, c: the
// unreadable entry keeps its place ahead of b.
TEST(PresetList, UnreadableEntryIsKeptInPlaceThroughLaterWrites) {
    SpriteSheetPreset a = sample();
    SpriteSheetPreset b = sample();
    b.id = "2";
    b.name = "second";
    const QString broken = R"({"id":"x","name":"lost?"})";
    LogCapture log;
    PresetList list = PresetList::fromStoredEntries({a.toJson(), broken, b.toJson()});
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains("frameWidth"));
    ASSERT_EQ(list.presets().size(), 2u);
    EXPECT_EQ(list.presets()[1].name, "second");
    EXPECT_EQ(list.unreadableCount(), 1);

    SpriteSheetPreset c = sample();
    c.id = "3";
    list.append(c);
    EXPECT_TRUE(list.markUsed("2", at("2027-01-01T00:00:00.000")));
    EXPECT_EQ(list.removeById(a.id), 1);
    const QVariantList texts = list.toStoredEntries();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], broken);
    EXPECT_TRUE(texts[1].toString().contains(R"("lastUsed":"2027-01-01T00:00:00.000")"));
    EXPECT_EQ(texts[2], c.toJson());
}

// Entries that are not text (a number, a map, a null variant) each count as unreadable and log
// once. Writing back reproduces the input list exactly, types and order included.
TEST(PresetList, EntriesThatAreNotTextsAreKeptAndTheOthersLoad) {
    SpriteSheetPreset a = sample();
    SpriteSheetPreset b = sample();
    b.id = "2";
    const QVariantList stored = {a.toJson(), qint64(12345), b.toJson(), QVariantMap{{"id", "obj"}},
                                 QVariant()};
    LogCapture log;
    PresetList list = PresetList::fromStoredEntries(stored);
    EXPECT_EQ(list.presets().size(), 2u);
    EXPECT_EQ(list.unreadableCount(), 3);
    EXPECT_EQ(log.lines().size(), 3);
    EXPECT_EQ(list.toStoredEntries(), stored);
}

// makePreset gives all three the same millisecond id, and append turns the clashes into ms, ms+1
// and ms+2. Removing the middle one therefore removes exactly one entry.
TEST(PresetList, PresetsMadeInTheSameMillisecondGetDistinctIds) {
    const TimePoint now = at("2026-12-16T06:45:12.123");
    PresetList list;
    for (const char* name : {"first", "second", "third"}) {
        list.append(*makePreset(QString::fromLatin1(name), GridParams{}, now));
    }
    const auto presets = list.presets();
    ASSERT_EQ(presets.size(), 3u);
    const qint64 ms = millisecondsId(now).toLongLong();
    EXPECT_EQ(presets[0].id, QString::number(ms));
    EXPECT_EQ(presets[1].id, QString::number(ms + 1));
    EXPECT_EQ(presets[2].id, QString::number(ms + 2));
    EXPECT_EQ(list.removeById(presets[1].id), 1);
    EXPECT_EQ(list.presets().size(), 2u);
}

// takeById removes every entry with the id (both copies here) and returns them. putBack restores
// them at their former positions, and a second putBack does nothing because the id is already
// present. In the shorter list, index 2 no longer exists once both "1" copies are gone, so "3" is
// appended after the garbage entry.
TEST(PresetList, TakenPresetsGoBackToTheirPlacesOnce) {
    const auto withId = [](const char* id) {
        SpriteSheetPreset p = sample();
        p.id = QString::fromLatin1(id);
        return p.toJson();
    };
    // The same id twice, as two windows once could store it, around an unreadable entry.
    const QVariantList stored{withId("1"), QStringLiteral("garbage"), withId("3"), withId("1")};
    PresetList list = PresetList::fromStoredEntries(stored);
    const auto taken = list.takeById("1");
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(list.toStoredEntries(), QVariantList({stored[1], stored[2]}));
    list.putBack(taken);
    EXPECT_EQ(list.toStoredEntries(), stored);
    list.putBack(taken);
    EXPECT_EQ(list.toStoredEntries(), stored) << "an id in the list is not put back again";

    // The list grew shorter meanwhile: what does not fit in its place goes last.
    PresetList shorter = PresetList::fromStoredEntries(stored);
    const auto three = shorter.takeById("3");
    shorter.removeById("1");
    shorter.putBack(three);
    EXPECT_EQ(shorter.toStoredEntries(), QVariantList({stored[1], stored[2]}));
}

TEST(PresetList, TextNestedDeeplyIsKeptUnreadable) {
    // 100,000 levels: refused with the usual log line, kept as it was, nothing recursed.
    const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    const QString deepInPreset = QStringLiteral(R"({"id":"1","name":)") + deep + '}';
    LogCapture log;
    // Both the bare nesting and the nesting inside a preset field are refused with one log line
    // each. Both count as unreadable and are written back verbatim.
    const PresetList list = PresetList::fromStoredEntries({deep, deepInPreset});
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.unreadableCount(), 2);
    EXPECT_EQ(list.toStoredEntries(), QVariantList({deep, deepInPreset}));
}

// empty() counts only readable presets, so a list holding only unreadable entries is empty.
// Unknown ids make removeById return 0 and markUsed return false.
TEST(PresetList, EmptyMeansNoReadablePreset) {
    PresetList list = PresetList::fromStoredEntries({QStringLiteral("garbage")});
    EXPECT_TRUE(list.empty());
    list.append(sample());
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.removeById("nope"), 0);
    EXPECT_FALSE(list.markUsed("nope", TimePoint{}));
}

} // namespace
} // namespace tavrel
