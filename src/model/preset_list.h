#pragma once

#include "base/result.h"
#include "model/frame_grid.h"
#include "model/preset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <variant>
#include <vector>

namespace tavrel {

inline const QString kPresetSavedMessage = QStringLiteral("Preset saved successfully");
inline const QString kPresetDeletedMessage = QStringLiteral("Preset deleted");

/// A new preset from the current grid: id from `now` in milliseconds, the name trimmed,
/// created and last used at `now`. Fails when the trimmed name is empty.
Result<SpriteSheetPreset> makePreset(const QString& name, const GridParams& grid, TimePoint now);

/// The list row's subtitle: "3x4 grid, 64x64 frames", the sizes truncated toward zero.
QString presetSubtitle(const SpriteSheetPreset& preset);

/// The saved presets in creation order, as kept under "saved_presets". Each stored entry is
/// judged on its own: a text that cannot be read, or an entry that is not a text at all, is
/// kept as it is, in its place, and written back by every later save, so nothing the user
/// saved is lost; it is not offered as a preset.
class PresetList {
public:
    /// A preset taken out of the list and the place it had, so that it can be put back.
    struct Removed {
        std::size_t position = 0;
        SpriteSheetPreset preset;
    };

    PresetList() = default;

    /// Reads the stored entries in order; each unreadable one is logged once and kept.
    static PresetList fromStoredEntries(const QVariantList& entries);
    /// The entries to store, in order: a text per preset, unreadable entries unchanged.
    QVariantList toStoredEntries() const;

    /// The readable presets, in order.
    std::vector<SpriteSheetPreset> presets() const;
    /// True when there is no readable preset ("Load Preset" is then disabled).
    bool empty() const;
    /// Stored entries that could not be read.
    int unreadableCount() const;

    /// Adds the preset at the end. An id already in the list (two presets made within one
    /// millisecond) becomes the next free number, so deleting by id never takes both.
    void append(SpriteSheetPreset preset);
    /// Removes every preset with this id; the number removed.
    int removeById(const QString& id);
    /// Removes every preset with this id and gives them back with their places, first first.
    std::vector<Removed> takeById(const QString& id);
    /// Puts taken presets back at their places (at the end when the list has since grown
    /// shorter). One whose id is in the list again is left out, so nothing is listed twice.
    void putBack(const std::vector<Removed>& removed);
    /// Sets "lastUsed" of every preset with this id; false when there is none.
    bool markUsed(const QString& id, TimePoint when);

private:
    bool idInUse(const QString& id) const;

    std::vector<std::variant<SpriteSheetPreset, QVariant>> m_entries;
};

} // namespace tavrel
