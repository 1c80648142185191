// The preference file as the program reads it at start: the file's reader, then the settings,
// the saved presets, the auto-save record and the recent files read from what it gave.

#include "fuzz_support.h"

#include "platform/auto_save_store.h"
#include "platform/fakes/memory_preference_store.h"
#include "platform/preference_file.h"
#include "platform/preset_store.h"
#include "platform/recent_file_store.h"
#include "platform/sprite_sheet_tester_preferences.h"

using namespace tavrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PreferenceFileContents contents = parsePreferenceFile(fuzz::inputBytes(data, size));

    // What was read is written back whole and reads back the same.
    const PreferenceFileContents again =
        parsePreferenceFile(serializePreferenceFile(contents.values));
    fuzz::require(again.problem.isEmpty(), "a written file reads back without a problem");
    fuzz::require(again.values.keys() == contents.values.keys(), "a written file keeps its keys");
    for (auto it = contents.values.begin(); it != contents.values.end(); ++it) {
        fuzz::require(again.values.value(it.key()).typeId() == it.value().typeId(),
                      "a written file keeps the type of every value");
    }

    MemoryPreferenceStore store;
    for (auto it = contents.values.begin(); it != contents.values.end(); ++it) {
        store.values.insert(it.key(), it.value());
    }
    (void)loadSpriteSheetTesterSettings(store);
    (void)loadThemeSettings(store);
    (void)loadPresets(store);
    (void)readAutoSave(store);
    (void)loadRecentFiles(store);
    return 0;
}
