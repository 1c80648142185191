/*
 * Checks the auto-save record. autoSaveRecordToJson writes the grid, scale, fps, sequences,
 * per-sequence timings and a timestamp as compact JSON in a fixed key order, and
 * parseAutoSaveRecord reads that back, along with older forms, or returns an error.
 * restoreFromRecord gives the restored sequences fresh ids and moves their timings over to those
 * ids. isAutoSaveOffered decides whether a record is offered, and recoverAutoSavePrompt words the
 * offer. Times are local and carry microseconds.
 */
#include "model/auto_save_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace tavrel {
namespace {

using namespace std::chrono_literals;

// Dereferences the parse result without a check, so each call must pass a valid local ISO time.
TimePoint at(const char* local) {
    return *parseLocalIso(QString::fromLatin1(local));
}

FrameTimingList timings(std::initializer_list<double> durations) {
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    // Frame indexes count up from 0 in list order. Every timing gets "easeIn", so a non-default
    // easing can be seen to survive.
    std::int64_t i = 0;
    for (double d : durations) {
        auto t = std::make_shared<FrameTiming>();
        t->frameIndex = i++;
        t->durationMs = d;
        t->easingType = "easeIn";
        list->push_back(t);
    }
    return list;
}

AutoSaveRecord sampleRecord() {
    // Fields not set here, such as frameHeight, keep their defaults, which the written JSON shows
    // as 64.0.
    AutoSaveRecord r;
    r.grid.columns = 6;
    r.grid.rows = 2;
    r.grid.frameWidth = 32;
    r.fps = 12;
    r.imageScale = 1.5;
    // Two sequences made within one millisecond shared an id before; ids here are distinct.
    r.sequences = {{"100", "walk", {0, 1, 2}, std::nullopt}, {"200", "jump", {3}, "air"}};
    r.sequenceTimings = SequenceTimings{{"100", timings({50, 60, 70})}, {"200", timings({250})}};
    r.timestamp = at("2026-12-16T06:45:12.123456");
    return r;
}

TEST(AutoSaveRecord, WritesCompactFixedOrder) {
    const QString text = autoSaveRecordToJson(sampleRecord());
    // Doubles are written with a fractional part even when whole, a sequence without a description
    // leaves that key out, and the id comes after name and frames.
    EXPECT_TRUE(text.startsWith(
        R"({"frameWidth":32.0,"frameHeight":64.0,"sheetOffsetX":0.0,"sheetOffsetY":0.0,)"
        R"("horizontalSpacing":0.0,"verticalSpacing":0.0,"columns":6,"rows":2,)"
        R"("imageScale":1.5,"fps":12.0,"sequences":[{"name":"walk","frames":[0,1,2],"id":"100"},)"
        R"({"name":"jump","frames":[3],"description":"air","id":"200"}],"sequenceTimings":{"100":)"
        R"([{"frameIndex":0,"durationMs":50.0,"easingType":"easeIn"},)"))
        << text.toStdString();
    // The timestamp keeps all six fractional digits.
    EXPECT_TRUE(text.endsWith(R"("timestamp":"2026-12-16T06:45:12.123456"})"));
}

TEST(AutoSaveRecord, RestoreGivesUniqueIdsAndKeepsEachSequencesTimings) {
    const auto parsed = parseAutoSaveRecord(autoSaveRecordToJson(sampleRecord()));
    ASSERT_TRUE(parsed) << parsed.error().toStdString();
    EXPECT_EQ(parsed->grid, sampleRecord().grid);
    EXPECT_DOUBLE_EQ(parsed->fps, 12.0);

    const TimePoint now = at("2026-12-16T07:00:00.000");
    // The last argument is the first counter value, so the two sequences get the millisecond id of
    // now with suffixes _5 and _6. Their timings move to those ids from the old keys 100 and 200.
    const AutoSaveRestore r = restoreFromRecord(*parsed, now, 5);
    ASSERT_EQ(r.sequences.size(), 2u);
    EXPECT_EQ(r.sequences[0].id, millisecondsId(now) + "_5");
    EXPECT_EQ(r.sequences[1].id, millisecondsId(now) + "_6");
    EXPECT_EQ(r.sequences[1].description, std::optional<QString>("air"));
    ASSERT_TRUE(r.sequenceTimings);
    EXPECT_EQ(r.sequenceTimings->size(), 2u);
    const auto& walk = r.sequenceTimings->at(r.sequences[0].id);
    ASSERT_EQ(walk->size(), 3u);
    EXPECT_DOUBLE_EQ((*walk)[2]->durationMs, 70.0);
    EXPECT_EQ((*walk)[2]->easingType, "easeIn");
    EXPECT_DOUBLE_EQ((*r.sequenceTimings->at(r.sequences[1].id))[0]->durationMs, 250.0);
}

TEST(AutoSaveRecord, SharedOldIdsEachGetACopyAndOrphansKeepTheirKey) {
    AutoSaveRecord rec = sampleRecord();
    // Both sequences now point at the timings under "100", and "999" belongs to no sequence.
    rec.sequences[1].id = "100"; // both restored within one millisecond earlier
    (*rec.sequenceTimings)["999"] = timings({5});
    const AutoSaveRestore r = restoreFromRecord(rec, at("2026-12-16T07:00:00.000"), 0);
    ASSERT_NE(r.sequences[0].id, r.sequences[1].id);
    const auto& a = r.sequenceTimings->at(r.sequences[0].id);
    const auto& b = r.sequenceTimings->at(r.sequences[1].id);
    // Comparing the shared pointers shows that each sequence got its own list of three timings
    // rather than one shared list.
    EXPECT_NE(a, b) << "separate lists, so editing one leaves the other";
    EXPECT_EQ(a->size(), 3u);
    EXPECT_EQ(b->size(), 3u);
    // A timing list whose key matches no sequence stays under its old key.
    EXPECT_TRUE(r.sequenceTimings->contains("999"));
}

TEST(AutoSaveRecord, OlderFormsAreRead) {
    // No sequence ids, a missing description, null timings, whole numbers for doubles.
    const QString text =
        R"({"frameWidth":64,"frameHeight":64,"sheetOffsetX":0,"sheetOffsetY":0,)"
        R"("horizontalSpacing":0,"verticalSpacing":0,"columns":6,"rows":2,"imageScale":1,)"
        R"("fps":12,"sequences":[{"name":"walk","frames":[0,1],"description":null}],)"
        R"("sequenceTimings":null,"timestamp":"2026-12-16T06:45:12.123"})";
    const auto r = parseAutoSaveRecord(text);
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_FALSE(r->sequenceTimings.has_value());
    EXPECT_FALSE(r->sequences[0].description.has_value());
    // Without stored timings, the restore has none either, rather than an empty map.
    EXPECT_FALSE(restoreFromRecord(*r, TimePoint{}, 0).sequenceTimings.has_value());

    const auto noEasing = parseAutoSaveRecord(
        QString(text).replace(R"("sequenceTimings":null)",
                              R"("sequenceTimings":{"1":[{"frameIndex":0,"durationMs":80}]})"));
    ASSERT_TRUE(noEasing) << noEasing.error().toStdString();
    // A timing without easingType reads back as "linear".
    EXPECT_EQ((*noEasing->sequenceTimings->at("1"))[0]->easingType, "linear");
}

TEST(AutoSaveRecord, FaultyRecordsGiveAnErrorAndNothingElse) {
    const Json good = Json::parse(toStd(autoSaveRecordToJson(sampleRecord())));
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // Each case spoils one field of a good record: a missing or mistyped value, a fractional frame
    // index or an unreadable timestamp must each give a non-empty error.
    const std::vector<Case> cases = {
        {"missing fps", [](Json& j) { j.erase("fps"); }},
        {"text columns", [](Json& j) { j["columns"] = "6"; }},
        {"sequences not a list", [](Json& j) { j["sequences"] = Json::object(); }},
        {"sequence without frames", [](Json& j) { j["sequences"][1].erase("frames"); }},
        {"fractional frame index", [](Json& j) { j["sequences"][0]["frames"][1] = 1.5; }},
        {"timings not a list", [](Json& j) { j["sequenceTimings"]["100"] = 5; }},
        {"timing without duration",
         [](Json& j) { j["sequenceTimings"]["200"][0].erase("durationMs"); }},
        {"bad timestamp", [](Json& j) { j["timestamp"] = "soon"; }},
        {"missing timestamp", [](Json& j) { j.erase("timestamp"); }},
    };
    for (const auto& c : cases) {
        Json j = good;
        c.spoil(j);
        const auto r = parseAutoSaveRecord(fromStd(j.dump()));
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.error().isEmpty()) << c.what;
    }
    EXPECT_FALSE(parseAutoSaveRecord("not json"));
    EXPECT_FALSE(parseAutoSaveRecord("[1,2]"));
    // 100000 nested brackets, both at top level and inside a value, must give an error result.
    const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    EXPECT_FALSE(parseAutoSaveRecord(deep));
    EXPECT_FALSE(parseAutoSaveRecord(QStringLiteral(R"({"sequences":)") + deep + '}'));
}

TEST(AutoSaveRecord, OfferedOnlyWithinTheHour) {
    const TimePoint written = at("2026-12-16T06:00:00.000");
    struct Case {
        std::chrono::microseconds later;
        bool offered;
    };
    // Exactly 60 minutes is no longer offered, while one microsecond less still is. A record
    // written after now, as with -5h, is offered.
    for (const Case c : {Case{59min, true}, Case{59min + 59s + 999999us, true}, Case{60min, false},
                         Case{61min, false}, Case{-5h, true}, Case{0us, true}}) {
        EXPECT_EQ(isAutoSaveOffered(written, written + c.later), c.offered)
            << c.later.count() << "us";
    }
}

TEST(AutoSaveRecord, FarFutureRecordIsReadAndOfferedLikeAnyLaterOne) {
    AutoSaveRecord r = sampleRecord();
    r.timestamp = at("9999-12-31T23:59:59.000");
    const auto back = parseAutoSaveRecord(autoSaveRecordToJson(r));
    ASSERT_TRUE(back) << back.error().toStdString();
    EXPECT_EQ(back->timestamp, r.timestamp);
    // A record dated long after now counts like one from a moment ago, so it is offered.
    EXPECT_TRUE(isAutoSaveOffered(back->timestamp, at("2026-12-16T06:00:00.000")));
    EXPECT_EQ(recoverAutoSavePrompt(back->timestamp),
              "Found auto-saved data from 9999-12-31 23:59:59.\nWould you like to restore it?");
}

TEST(AutoSaveRecord, PromptShowsDateAndTimeToTheSecond) {
    // The prompt shows the time to the whole second and leaves out the fraction.
    EXPECT_EQ(recoverAutoSavePrompt(at("2026-12-16T06:45:12.123456")),
              "Found auto-saved data from 2026-12-16 06:45:12.\nWould you like to restore it?");
}

} // namespace
} // namespace tavrel
