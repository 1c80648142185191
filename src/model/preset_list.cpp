/*
 * Keeps stored presets as a list of entries, each either a decoded SpriteSheetPreset or the raw
 * stored value that could not be read. Unreadable entries keep their places and are written back
 * unchanged. Lookups, ids and counts of presets see only the decoded entries. takeById and putBack
 * work as a pair, so removed presets can go back to their old places.
 */
#include "model/preset_list.h"

#include "base/log.h"
#include "base/rounding.h"

#include <algorithm>

namespace tavrel {

Result<SpriteSheetPreset> makePreset(const QString& name, const GridParams& grid, TimePoint now) {
    const QString trimmed = name.trimmed();
    // The name is trimmed first, so a name made only of blanks is refused.
    if (trimmed.isEmpty()) {
        return Result<SpriteSheetPreset>::failure(QStringLiteral("The preset name is empty"));
    }
    SpriteSheetPreset p;
    p.id = millisecondsId(now);
    p.name = trimmed;
    p.frameWidth = grid.frameWidth;
    p.frameHeight = grid.frameHeight;
    p.sheetOffsetX = grid.sheetOffsetX;
    p.sheetOffsetY = grid.sheetOffsetY;
    p.horizontalSpacing = grid.horizontalSpacing;
    p.verticalSpacing = grid.verticalSpacing;
    p.columns = grid.columns;
    p.rows = grid.rows;
    // createdAt and lastUsed are both set to now.
    p.createdAt = now;
    p.lastUsed = now;
    return p;
}

QString presetSubtitle(const SpriteSheetPreset& p) {
    // Example: 3 columns, 4 rows and 64.9-pixel frames give "3x4 grid, 64x64 frames", with the
    // sizes truncated.
    return QStringLiteral("%1x%2 grid, %3x%4 frames")
        .arg(p.columns)
        .arg(p.rows)
        .arg(truncToInt(p.frameWidth))
        .arg(truncToInt(p.frameHeight));
}

PresetList PresetList::fromStoredEntries(const QVariantList& entries) {
    PresetList list;
    list.m_entries.reserve(static_cast<size_t>(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QVariant& entry = entries[i];
        if (entry.typeId() != QMetaType::QString) {
            qCWarning(lcTavrel).noquote()
                << QStringLiteral("Skipping stored preset %1, which is not a text (kept as it is)")
                       .arg(i + 1);
            // Kept as it is, so toStoredEntries writes it back unchanged.
            list.m_entries.emplace_back(entry);
            continue;
        }
        auto preset = SpriteSheetPreset::fromJson(entry.toString());
        if (preset) {
            list.m_entries.emplace_back(std::move(preset).value());
        } else {
            qCWarning(lcTavrel).noquote()
                << QStringLiteral("Skipping stored preset %1, which cannot be read (kept as it "
                                  "is): %2")
                       .arg(i + 1)
                       .arg(preset.error());
            list.m_entries.emplace_back(entry);
        }
    }
    return list;
}

QVariantList PresetList::toStoredEntries() const {
    QVariantList out;
    out.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const auto& e : m_entries) {
        if (const auto* p = std::get_if<SpriteSheetPreset>(&e)) {
            // Decoded presets are written again from their fields.
            out << QVariant(p->toJson());
        } else {
            out << std::get<QVariant>(e);
        }
    }
    return out;
}

std::vector<SpriteSheetPreset> PresetList::presets() const {
    std::vector<SpriteSheetPreset> out;
    for (const auto& e : m_entries) {
        if (const auto* p = std::get_if<SpriteSheetPreset>(&e)) {
            out.push_back(*p);
        }
    }
    return out;
}

bool PresetList::empty() const {
    // True even when unreadable entries are present, as long as no preset was read.
    return std::none_of(m_entries.begin(), m_entries.end(),
                        [](const auto& e) { return std::holds_alternative<SpriteSheetPreset>(e); });
}

int PresetList::unreadableCount() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) {
        return std::holds_alternative<QVariant>(e);
    }));
}

bool PresetList::idInUse(const QString& id) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) {
        const auto* p = std::get_if<SpriteSheetPreset>(&e);
        return p && p->id == id;
    });
}

void PresetList::append(SpriteSheetPreset preset) {
    // Ids are creation times in milliseconds: a taken one moves on to the next free number.
    bool numeric = false;
    qint64 number = preset.id.toLongLong(&numeric);
    const QString base = preset.id;
    // A numeric id moves up by one until it is free, so a taken "1000" becomes "1001". Any other
    // id gets "_2", then "_3" and so on, added to its original text.
    for (int suffix = 2; idInUse(preset.id); ++suffix) {
        preset.id =
            numeric ? QString::number(++number) : QStringLiteral("%1_%2").arg(base).arg(suffix);
    }
    m_entries.emplace_back(std::move(preset));
}

std::vector<PresetList::Removed> PresetList::takeById(const QString& id) {
    std::vector<Removed> taken;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto& entry = m_entries[i];
        if (auto* p = std::get_if<SpriteSheetPreset>(&entry); p && p->id == id) {
            // Its place among the entries that stay, which is where putBack puts it.
            taken.push_back({kept + taken.size(), std::move(*p)});
            continue;
        }
        if (kept != i) {
            // Entries that stay are moved down over the taken ones, keeping their order.
            m_entries[kept] = std::move(entry);
        }
        ++kept;
    }
    m_entries.resize(kept);
    return taken;
}

int PresetList::removeById(const QString& id) {
    return static_cast<int>(takeById(id).size());
}

void PresetList::putBack(const std::vector<Removed>& removed) {
    // Judged against the list as it was: presets taken together may share an id.
    std::vector<bool> listed;
    for (const Removed& r : removed) {
        listed.push_back(idInUse(r.preset.id));
    }
    for (std::size_t i = 0; i < removed.size(); ++i) {
        const Removed& r = removed[i];
        if (listed[i]) {
            continue;
        }
        // A position past the current end is clamped to the end.
        const std::size_t at = std::min(r.position, m_entries.size());
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), r.preset);
    }
}

bool PresetList::markUsed(const QString& id, TimePoint when) {
    bool found = false;
    for (auto& e : m_entries) {
        if (auto* p = std::get_if<SpriteSheetPreset>(&e); p && p->id == id) {
            p->lastUsed = when;
            // Every preset with the id is updated, and the result says whether any was.
            found = true;
        }
    }
    return found;
}

} // namespace tavrel
