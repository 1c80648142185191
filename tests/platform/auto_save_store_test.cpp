/*
 * Tests that an auto-save record written to a preference store comes back with its sequence
 * timings, that a missing record reads as nothing without a log line, that a malformed stored
 * value logs exactly one line and stays stored unchanged, and that a failed write is logged. Each
 * test builds its own MemoryPreferenceStore, and a LogCapture collects log lines while it is
 * alive.
 */
#include "platform/auto_save_store.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/log_capture.h"
#include "platform/fakes/memory_preference_store.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(AutoSaveStore, WriteThenReadAfterRestartKeepsTimings) {
    FakeClock clock;
    MemoryPreferenceStore store;
    AutoSaveRecord rec;
    rec.grid.columns = 6;
    rec.fps = 12;
    rec.sequences = {{"1765000000000", "walk", {0, 1}, std::nullopt}};
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    list->push_back(std::make_shared<FrameTiming>(FrameTiming{1, 40.0, "easeOut"}));
    rec.sequenceTimings = SequenceTimings{{"1765000000000", list}};
    rec.timestamp = clock.now();
    ASSERT_TRUE(writeAutoSave(store, rec));

    // The record is 59 minutes old when read back, and the check below expects it to still be
    // offered at that age.
    clock.advance(std::chrono::minutes(59));
    const auto back = readAutoSave(store);
    ASSERT_TRUE(back);
    EXPECT_TRUE(isAutoSaveOffered(back->timestamp, clock.now()));
    const AutoSaveRestore r = restoreFromRecord(*back, clock.now(), 0);
    ASSERT_EQ(r.sequences.size(), 1u);
    // Timings are looked up by the restored sequence's id, so this also checks that the restore
    // keeps each id paired with its timing list.
    const auto& restored = r.sequenceTimings->at(r.sequences[0].id);
    EXPECT_EQ(*(*restored)[0], (FrameTiming{1, 40.0, "easeOut"}));
}

TEST(AutoSaveStore, AbsentRecordIsQuiet) {
    MemoryPreferenceStore store;
    LogCapture log;
    EXPECT_FALSE(readAutoSave(store));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(AutoSaveStore, FaultyRecordLogsOneLineAndStaysStored) {
    // Three faulty forms: truncated JSON text, a field of the wrong type, and a value that is not
    // text at all.
    for (const QVariant& stored :
         {QVariant(QStringLiteral("{\"frameWidth\":1")),
          QVariant(QStringLiteral("{\"frameWidth\":\"wide\"}")), QVariant(qint64(4))}) {
        MemoryPreferenceStore store;
        store.values.insert("auto_save_data", stored);
        LogCapture log;
        EXPECT_FALSE(readAutoSave(store));
        ASSERT_EQ(log.lines().size(), 1) << stored.toString().toStdString();
        EXPECT_TRUE(log.lines()[0].startsWith("Failed to load auto-save: "));
        // A faulty record is left in the store after the failed read, byte for byte.
        EXPECT_EQ(store.values.value("auto_save_data"), stored);
    }
}

TEST(AutoSaveStore, FailedWriteIsLogged) {
    MemoryPreferenceStore store;
    store.failWrites = true;
    LogCapture log;
    EXPECT_FALSE(writeAutoSave(store, AutoSaveRecord{}));
    // "disk full" is the error the fake store reports while failWrites is set.
    EXPECT_TRUE(log.contains("Auto-save failed: disk full"));
}

} // namespace
} // namespace tavrel
