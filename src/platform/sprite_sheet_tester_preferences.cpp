/*
 * Maps the sprite sheet tester's settings to and from a PreferenceStore, one key per field.
 * Loading falls back to a default-constructed SpriteSheetTesterSettings wherever the store returns
 * nothing. The full load reads the tester-only keys first and then the shared ones through
 * loadSharedSettings, which takes theme and colour from loadThemeSettings. Both save functions
 * stage values with setters and then call flush, so success is reported only after the store has
 * synced.
 */
#include "platform/sprite_sheet_tester_preferences.h"

#include <algorithm>

namespace tavrel {

namespace {

// Syncs the staged writes. A failure with an empty reason still yields a readable message; success
// returns a default Status.
Status flush(PreferenceStore& store) {
    QString error;
    if (!store.sync(&error)) {
        return Status::failure(error.isEmpty() ? QStringLiteral("The preferences could not be "
                                                                "written")
                                               : error);
    }
    return {};
}

// Stages the shared keys without syncing, so callers must flush afterwards. Theme and colour are
// stored as integers and read back through the stored-value conversions in loadThemeSettings.
void writeShared(PreferenceStore& store, const SpriteSheetTesterSettings& s) {
    store.setInt(prefkey::themeMode, static_cast<std::int64_t>(s.themeMode));
    store.setInt(prefkey::primaryColor, static_cast<std::int64_t>(s.primaryColor));
    store.setString(prefkey::exportLanguage, s.exportLanguage);
    store.setString(prefkey::gifExportFormat, s.gifExportFormat);
    store.setBool(prefkey::gifLooped, s.gifLooped);
    store.setBool(prefkey::gifCorrectPixelScaling, s.gifCorrectPixelScaling);
    store.setBool(prefkey::gifNoBlur, s.gifNoBlur);
    store.setBool(prefkey::gifTransparentBackground, s.gifTransparentBackground);
    store.setInt(prefkey::gifScalePercent, s.gifScalePercent);
    store.setBool(prefkey::autoDetectGrid, s.autoDetectEnabled);
    store.setBool(prefkey::autoSaveEnabled, s.autoSaveEnabled);
}

} // namespace

void loadSharedSettings(const PreferenceStore& store, SpriteSheetTesterSettings& s) {
    const ThemeSettings theme = loadThemeSettings(store);
    s.themeMode = theme.themeMode;
    s.primaryColor = theme.primaryColor;
    // A fresh settings object supplies the fallbacks, so a missing key gives the default even when
    // `s` already held another value.
    const SpriteSheetTesterSettings defaults;
    s.exportLanguage = store.getString(prefkey::exportLanguage).value_or(defaults.exportLanguage);
    s.gifExportFormat =
        store.getString(prefkey::gifExportFormat).value_or(defaults.gifExportFormat);
    s.gifLooped = store.getBool(prefkey::gifLooped).value_or(defaults.gifLooped);
    s.gifCorrectPixelScaling =
        store.getBool(prefkey::gifCorrectPixelScaling).value_or(defaults.gifCorrectPixelScaling);
    s.gifNoBlur = store.getBool(prefkey::gifNoBlur).value_or(defaults.gifNoBlur);
    s.gifTransparentBackground = store.getBool(prefkey::gifTransparentBackground)
                                     .value_or(defaults.gifTransparentBackground);
    // Clamping happens after the fallback, so a stored 50 loads as 100 and 1200 as 800. Only
    // loading clamps; writeShared stores the value as given.
    s.gifScalePercent = std::clamp<std::int64_t>(
        store.getInt(prefkey::gifScalePercent).value_or(defaults.gifScalePercent), 100, 800);
    s.autoDetectEnabled =
        store.getBool(prefkey::autoDetectGrid).value_or(defaults.autoDetectEnabled);
    s.autoSaveEnabled = store.getBool(prefkey::autoSaveEnabled).value_or(defaults.autoSaveEnabled);
}

SpriteSheetTesterSettings loadSpriteSheetTesterSettings(const PreferenceStore& store) {
    // These fallbacks are the values already in `s`, which here are the defaults.
    SpriteSheetTesterSettings s;
    s.saveAsGif = store.getBool(prefkey::saveAsGif).value_or(s.saveAsGif);
    s.saveAsCode = store.getBool(prefkey::saveAsCode).value_or(s.saveAsCode);
    s.saveAsPicture = store.getBool(prefkey::saveAsPicture).value_or(s.saveAsPicture);
    s.columns = store.getInt(prefkey::gridColumns).value_or(s.columns);
    s.rows = store.getInt(prefkey::gridRows).value_or(s.rows);
    s.useFrameTimings = store.getBool(prefkey::useFrameTimings).value_or(s.useFrameTimings);
    // The shared keys are read last and touch only the shared fields, so the tester-only values
    // read above are kept.
    loadSharedSettings(store, s);
    return s;
}

Status saveSpriteSheetTesterSettings(PreferenceStore& store, const SpriteSheetTesterSettings& s) {
    store.setBool(prefkey::saveAsGif, s.saveAsGif);
    store.setBool(prefkey::saveAsCode, s.saveAsCode);
    store.setBool(prefkey::saveAsPicture, s.saveAsPicture);
    store.setInt(prefkey::gridColumns, s.columns);
    store.setInt(prefkey::gridRows, s.rows);
    store.setBool(prefkey::useFrameTimings, s.useFrameTimings);
    writeShared(store, s);
    return flush(store);
}

Status saveSharedSettings(PreferenceStore& store, const SpriteSheetTesterSettings& s) {
    writeShared(store, s);
    return flush(store);
}

// A missing theme key reads as stored value 0 and a missing colour as kDefaultPrimaryColor. Both
// then pass through the same conversions used for stored values.
ThemeSettings loadThemeSettings(const PreferenceStore& store) {
    ThemeSettings t;
    t.themeMode = themeModeFromStored(store.getInt(prefkey::themeMode).value_or(0));
    t.primaryColor =
        colorFromStored(store.getInt(prefkey::primaryColor)
                            .value_or(static_cast<std::int64_t>(kDefaultPrimaryColor)));
    return t;
}

} // namespace tavrel
