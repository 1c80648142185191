/*
 * Tests for loading and updating saved presets under the "saved_presets" key of a
 * MemoryPreferenceStore. They check that order is kept, that entries which do not read as presets
 * stay in the stored list but are left out of the loaded one, that a single text counts as one
 * entry, and that a failed write is reported while the edit in memory still stands.
 */
#include "platform/fakes/memory_preference_store.h"
#include "platform/preset_store.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// makePreset's result is dereferenced without a check; the fixed time point and the id set
// afterwards keep each preset predictable.
SpriteSheetPreset named(const char* id, const char* name) {
    SpriteSheetPreset p =
        *makePreset(QString::fromLatin1(name), GridParams{}, TimePoint(std::chrono::hours(1)));
    p.id = QString::fromLatin1(id);
    return p;
}

TEST(PresetStore, AbsentKeyGivesNoPresets) {
    MemoryPreferenceStore store;
    EXPECT_TRUE(loadPresets(store).empty());
}

TEST(PresetStore, SaveThenLoadKeepsOrderAndUnreadableText) {
    MemoryPreferenceStore store;
    store.values.insert("saved_presets", QStringList{named("1", "a").toJson(), "{broken"});
    PresetList list;
    // The list starts empty, yet afterwards it holds both "a" and "b", so updatePresets reads the
    // stored presets before applying the edit.
    ASSERT_TRUE(updatePresets(store, list, [](PresetList& l) { l.append(named("2", "b")); }));
    EXPECT_EQ(list.presets().size(), 2u);
    const QStringList stored = store.values.value("saved_presets").toStringList();
    // Three stored entries: "a", the unreadable text at its old place, then "b".
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1], "{broken");
    const auto again = loadPresets(store).presets();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].name, "a");
    EXPECT_EQ(again[1].name, "b");
}

TEST(PresetStore, SingleTextCountsAsOneElement) {
    MemoryPreferenceStore store;
    store.values.insert("saved_presets", named("1", "only").toJson());
    const auto presets = loadPresets(store).presets();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "only");
}

TEST(PresetStore, EntriesThatAreNotTextsSurviveASave) {
    MemoryPreferenceStore store;
    const QVariantList stored = {named("1", "a").toJson(), qint64(12345), named("2", "b").toJson()};
    store.values.insert("saved_presets", stored);
    PresetList list = loadPresets(store);
    ASSERT_EQ(list.presets().size(), 2u);
    ASSERT_TRUE(updatePresets(store, list, [](PresetList& l) { l.append(named("3", "c")); }));
    const QVariantList again = store.values.value("saved_presets").toList();
    ASSERT_EQ(again.size(), 4);
    // The integer entry stays at index 1, between the presets it sat between.
    EXPECT_EQ(again[1], QVariant(qint64(12345)));
    EXPECT_EQ(loadPresets(store).presets().size(), 3u);
}

TEST(PresetStore, FailedWriteIsReported) {
    MemoryPreferenceStore store;
    store.failWrites = true;
    PresetList list;
    EXPECT_FALSE(updatePresets(store, list, [](PresetList& l) { l.append(named("1", "a")); }));
    EXPECT_EQ(list.presets().size(), 1u); // the edit stands in the window all the same
}

} // namespace
} // namespace tavrel
