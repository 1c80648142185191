#pragma once

#include "core/preset_list.h"
#include "core/result.h"
#include "platform/preference_store.h"

namespace tavrel {

/// Reads "saved_presets"; absent gives an empty list. Unreadable entries are kept (see
/// PresetList). A single text, which some stores return for a one-element list, counts as
/// that one element.
PresetList loadPresets(const PreferenceStore& store);

/// Replaces "saved_presets" with the list's texts and flushes the store.
Status savePresets(PreferenceStore& store, const PresetList& presets);

} // namespace tavrel
