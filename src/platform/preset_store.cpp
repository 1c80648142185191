#include "platform/preset_store.h"

#include "model/sprite_sheet_tester_settings.h"

#include <algorithm>

namespace tavrel {

PresetList loadPresets(const PreferenceStore& store) {
    const QVariant raw = store.value(prefkey::savedPresets);
    switch (raw.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return PresetList::fromStoredEntries(raw.toList());
    default:
        // A single value, which some stores give for a one-element list.
        return PresetList::fromStoredEntries({raw});
    }
}

Status savePresets(PreferenceStore& store, const PresetList& presets) {
    const QVariantList entries = presets.toStoredEntries();
    if (std::all_of(entries.begin(), entries.end(),
                    [](const QVariant& e) { return e.typeId() == QMetaType::QString; })) {
        QStringList texts;
        for (const QVariant& e : entries) {
            texts << e.toString();
        }
        store.setStringList(prefkey::savedPresets, texts);
    } else {
        store.setValue(prefkey::savedPresets, entries);
    }
    QString error;
    if (!store.sync(&error)) {
        return Status::failure(error.isEmpty() ? QStringLiteral("The presets could not be written")
                                               : error);
    }
    return {};
}

} // namespace tavrel
