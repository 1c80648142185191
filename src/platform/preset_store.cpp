/*
 * Loads and edits the saved presets. presetsFrom turns the raw stored QVariant into a PresetList
 * and storedForm turns one back. updatePresets runs the caller's edit inside the store's update,
 * so the edit sees the value as stored now.
 */
#include "platform/preset_store.h"

#include "model/sprite_sheet_tester_settings.h"

#include <algorithm>

namespace tavrel {

namespace {

PresetList presetsFrom(const QVariant& raw) {
    switch (raw.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        // QVariant::toList gives a QStringList as a QVariantList of texts, so both shapes reach
        // fromStoredEntries alike.
        return PresetList::fromStoredEntries(raw.toList());
    default:
        // A single value, which some stores give for a one-element list.
        return PresetList::fromStoredEntries({raw});
    }
}

QVariant storedForm(const PresetList& presets) {
    const QVariantList entries = presets.toStoredEntries();
    // The list is written as a QStringList when every entry is a text. A single entry of another
    // kind keeps the whole list a QVariantList.
    if (!std::all_of(entries.begin(), entries.end(),
                     [](const QVariant& e) { return e.typeId() == QMetaType::QString; })) {
        return entries;
    }
    QStringList texts;
    for (const QVariant& e : entries) {
        texts << e.toString();
    }
    return texts;
}

} // namespace

PresetList loadPresets(PreferenceStore& store) {
    store.reload();
    return presetsFrom(store.value(prefkey::savedPresets));
}

Status updatePresets(PreferenceStore& store, PresetList& presets,
                     const std::function<void(PresetList&)>& edit) {
    QString error;
    const bool written = store.update(
        prefkey::savedPresets,
        [&](const QVariant& stored) {
            presets = presetsFrom(stored);
            edit(presets);
            return storedForm(presets);
        },
        &error);
    if (!written) {
        return Status::failure(error.isEmpty() ? QStringLiteral("The presets could not be written")
                                               : error);
    }
    return {};
}

} // namespace tavrel
