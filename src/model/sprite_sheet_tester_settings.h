#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrel {

/// Theme choice; the stored integer is the index.
enum class ThemeMode : int { System = 0, Light = 1, Dark = 2 };

/// Preference keys of the settings, in the order the sprite sheet tester reads and writes them.
namespace prefkey {
inline const QString saveAsGif = QStringLiteral("save_as_gif");
inline const QString saveAsCode = QStringLiteral("save_as_code");
inline const QString saveAsPicture = QStringLiteral("save_as_picture");
inline const QString gridColumns = QStringLiteral("grid_columns");
inline const QString gridRows = QStringLiteral("grid_rows");
inline const QString themeMode = QStringLiteral("theme_mode");
inline const QString primaryColor = QStringLiteral("primary_color");
inline const QString exportLanguage = QStringLiteral("export_language");
inline const QString gifExportFormat = QStringLiteral("gif_export_format");
inline const QString gifLooped = QStringLiteral("gif_looped");
inline const QString gifCorrectPixelScaling = QStringLiteral("gif_correct_pixel_scaling");
inline const QString gifNoBlur = QStringLiteral("gif_no_blur");
inline const QString gifTransparentBackground = QStringLiteral("gif_transparent_background");
inline const QString gifScalePercent = QStringLiteral("gif_scale_percent");
inline const QString useFrameTimings = QStringLiteral("use_frame_timings");
inline const QString autoDetectGrid = QStringLiteral("auto_detect_grid");
inline const QString autoSaveEnabled = QStringLiteral("auto_save_enabled");
inline const QString savedPresets = QStringLiteral("saved_presets");
inline const QString autoSaveData = QStringLiteral("auto_save_data");
} // namespace prefkey

/// The blue choice, the colour used when none is stored.
inline constexpr std::uint32_t kDefaultPrimaryColor = 0xFF2196F3u;

/// The sprite sheet tester's copy of the setting keys. The start values are those used for
/// absent keys, except the theme: Light until the store has been read, System when the
/// stored value is absent.
struct SpriteSheetTesterSettings {
    bool saveAsGif = false;
    bool saveAsCode = true;
    bool saveAsPicture = false;
    std::int64_t columns = 3;
    std::int64_t rows = 4;
    ThemeMode themeMode = ThemeMode::Light;
    /// 32-bit ARGB.
    std::uint32_t primaryColor = kDefaultPrimaryColor;
    QString exportLanguage = QStringLiteral("Dart");
    QString gifExportFormat = QStringLiteral("gif");
    bool gifLooped = true;
    bool gifCorrectPixelScaling = true;
    bool gifNoBlur = true;
    bool gifTransparentBackground = false;
    /// The GIF's enlargement in percent: 100 to 800.
    std::int64_t gifScalePercent = 100;
    /// Whether the preview, the measurements and the animation exports play each frame for its
    /// own timing.
    bool useFrameTimings = false;
    bool autoDetectEnabled = true;
    bool autoSaveEnabled = true;

    bool operator==(const SpriteSheetTesterSettings&) const = default;
};

/// The shell's two theme values.
struct ThemeSettings {
    ThemeMode themeMode = ThemeMode::Light;
    std::uint32_t primaryColor = kDefaultPrimaryColor;

    bool operator==(const ThemeSettings&) const = default;
};

/// The GIF enlargements offered, in percent: whole factors 1x to 8x, and the halves between
/// them unless only whole factors are allowed.
std::vector<std::int64_t> gifScaleChoices(bool wholeOnly);

/// The enlargement a GIF is written at: the stored percent kept within 100..800 and, with only
/// whole factors allowed, rounded to the nearest whole factor (halves up).
double gifScaleFactor(std::int64_t percent, bool wholeOnly);

/// "2x", "1.5x".
QString gifScaleLabel(std::int64_t percent);

/// A stored theme index clamped to 0..2 (below 0 is System, above 2 is Dark).
ThemeMode themeModeFromStored(std::int64_t stored);

/// A stored colour integer as 32-bit ARGB: alpha from bits 24-31 down to blue in bits 0-7.
/// Higher bits are ignored.
std::uint32_t colorFromStored(std::int64_t stored);

} // namespace tavrel
