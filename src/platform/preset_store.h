#pragma once

#include "base/result.h"
#include "model/preset_list.h"
#include "platform/preference_store.h"

#include <functional>

namespace tavrel {

/// Reads "saved_presets" as stored now, with what other windows saved since the store was
/// read; absent gives an empty list. Unreadable entries, texts or not, are kept (see
/// PresetList). A single value, which some stores return for a one-element list, counts as
/// that one element.
PresetList loadPresets(PreferenceStore& store);

/// Changes the stored presets: `edit` is applied to the list as stored now (with what other
/// windows saved since this one read it), and the result is written and left in `presets`,
/// also when the write failed, which the status then tells. Stored as a list of texts, or,
/// while it holds entries that are not texts, a list that keeps them as they were read.
Status updatePresets(PreferenceStore& store, PresetList& presets,
                     const std::function<void(PresetList&)>& edit);

} // namespace tavrel
