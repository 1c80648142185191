#pragma once

#include "base/result.h"
#include "model/sprite_sheet_tester_settings.h"
#include "platform/preference_store.h"

namespace tavrel {

/// Reads the fourteen setting keys. Absent keys, and keys holding a value of another type
/// (logged), give the start values, except that an absent theme gives System.
SpriteSheetTesterSettings loadSpriteSheetTesterSettings(const PreferenceStore& store);

/// Writes the fourteen setting keys in the order they are read, then flushes the store.
/// Fails with the store's reason when it could not be written.
Status saveSpriteSheetTesterSettings(PreferenceStore& store,
                                     const SpriteSheetTesterSettings& settings);

/// Reads into `settings` only the nine keys the settings page shares with the sprite sheet tester
/// (theme, colour, language, export format, the three GIF options, detection, auto-save).
void loadSharedSettings(const PreferenceStore& store, SpriteSheetTesterSettings& settings);

/// Writes the nine shared keys from `settings`, in the order they are read, then flushes.
Status saveSharedSettings(PreferenceStore& store, const SpriteSheetTesterSettings& settings);

/// Reads "theme_mode" and "primary_color" for the shell.
ThemeSettings loadThemeSettings(const PreferenceStore& store);

} // namespace tavrel
