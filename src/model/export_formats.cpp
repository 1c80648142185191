/*
 * Holds the fixed list of export formats the settings page offers and looks a format up by its
 * stored value.
 */
#include "model/export_formats.h"

namespace tavrel {

const std::vector<ExportFormat>& exportFormats() {
    // Built once, on the first call. The value field is the lookup key, and the list order is the
    // display order.
    static const std::vector<ExportFormat> formats = {
        {QStringLiteral("gif"), QStringLiteral("GIF (Looped)"),
         QStringLiteral("Good for sharing previews"), QStringLiteral("Export as GIF")},
        {QStringLiteral("png_sequence"), QStringLiteral("PNG Sequence"),
         QStringLiteral("Individual frame files (game-dev format)"),
         QStringLiteral("Export as PNG Sequence")},
        {QStringLiteral("spritesheet"), QStringLiteral("Spritesheet"),
         QStringLiteral("Single PNG + metadata"), QStringLiteral("Export as Spritesheet")},
        {QStringLiteral("atlas_hash"), QStringLiteral("JSON (Hash)"),
         QStringLiteral("Sheet PNG + texture atlas, frames keyed by name"),
         QStringLiteral("Export as JSON (Hash)")},
        {QStringLiteral("atlas_array"), QStringLiteral("JSON (Array)"),
         QStringLiteral("Sheet PNG + texture atlas, frames as a list"),
         QStringLiteral("Export as JSON (Array)")},
        {QStringLiteral("godot_sprite_frames"), QStringLiteral("Godot SpriteFrames"),
         QStringLiteral("Sheet PNG + .tres resource, one animation per sequence"),
         QStringLiteral("Export as Godot SpriteFrames")},
    };
    return formats;
}

std::optional<ExportFormat> exportFormat(const QString& value) {
    // A linear search by exact value, so an unknown or stored-but-removed value gives nullopt.
    for (const ExportFormat& f : exportFormats()) {
        if (f.value == value) {
            return f;
        }
    }
    return std::nullopt;
}

QString exportFormatTitle(const ExportFormat& format, bool looped) {
    // Only the GIF title depends on looping. Every other format ignores looped.
    if (format.value == QLatin1String("gif") && !looped) {
        return QStringLiteral("GIF (Plays Once)");
    }
    return format.title;
}

} // namespace tavrel
