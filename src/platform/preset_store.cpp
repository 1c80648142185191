#include "platform/preset_store.h"

#include "core/workspace_settings.h"

namespace tavrel {

PresetList loadPresets(const PreferenceStore& store) {
    const QVariant raw = store.value(prefkey::savedPresets);
    if (raw.typeId() == QMetaType::QString) {
        return PresetList::fromStoredTexts({raw.toString()});
    }
    return PresetList::fromStoredTexts(
        store.getStringList(prefkey::savedPresets).value_or(QStringList()));
}

Status savePresets(PreferenceStore& store, const PresetList& presets) {
    store.setStringList(prefkey::savedPresets, presets.toStoredTexts());
    QString error;
    if (!store.sync(&error)) {
        return Status::failure(error.isEmpty() ? QStringLiteral("The presets could not be written")
                                               : error);
    }
    return {};
}

} // namespace tavrel
