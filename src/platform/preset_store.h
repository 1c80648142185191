#pragma once

#include "base/result.h"
#include "model/preset_list.h"
#include "platform/preference_store.h"

namespace tavrel {

/// Reads "saved_presets"; absent gives an empty list. Unreadable entries, texts or not, are
/// kept (see PresetList). A single value, which some stores return for a one-element list,
/// counts as that one element.
PresetList loadPresets(const PreferenceStore& store);

/// Replaces "saved_presets" with the list's entries and flushes the store: a list of texts, or,
/// while it holds entries that are not texts, a list that keeps them as they were read.
Status savePresets(PreferenceStore& store, const PresetList& presets);

} // namespace tavrel
