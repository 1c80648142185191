// The stored preset texts. The input holds the list's texts separated by zero bytes.

#include "fuzz_support.h"

#include "model/preset_list.h"

#include <QVariantList>

using namespace tavrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QVariantList texts;
    // Splitting on zero bytes always gives at least one text. An empty input gives one empty text.
    for (const QByteArray& part : fuzz::inputBytes(data, size).split('\0')) {
        texts << QString::fromUtf8(part);
    }
    const PresetList list = PresetList::fromStoredEntries(texts);
    const std::vector<SpriteSheetPreset> presets = list.presets();
    // Each text is either read as a preset or counted as unreadable. For example, 3 texts with 1
    // unreadable give 2 presets.
    fuzz::require(qsizetype(presets.size()) + list.unreadableCount() == texts.size(),
                  "every stored text is a preset or kept as unreadable");
    for (const SpriteSheetPreset& preset : presets) {
        (void)presetSubtitle(preset);
    }
    // What is written back reads back the same.
    const QVariantList stored = list.toStoredEntries();
    // Unreadable entries are written back too, so the stored count equals the input count, and
    // reading it again must give the same split.
    fuzz::require(stored.size() == texts.size(), "nothing stored is dropped");
    const PresetList again = PresetList::fromStoredEntries(stored);
    fuzz::require(again.presets().size() == presets.size() &&
                      again.unreadableCount() == list.unreadableCount(),
                  "written presets read back");
    return 0;
}
