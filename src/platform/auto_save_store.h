#pragma once

#include "base/result.h"
#include "model/auto_save_record.h"
#include "platform/preference_store.h"

#include <optional>

namespace tavrel {

/// Writes the record to "auto_save_data" and flushes the store. A failure is logged as
/// "Auto-save failed: " with its reason and returned; the user is not told.
Status writeAutoSave(PreferenceStore& store, const AutoSaveRecord& record);

/// Reads the stored record; none when there is none. A faulty record gives none and one
/// log line "Failed to load auto-save: " with the reason; it stays stored.
std::optional<AutoSaveRecord> readAutoSave(const PreferenceStore& store);

} // namespace tavrel
