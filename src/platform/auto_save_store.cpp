/*
 * Keeps the auto-save record as one JSON text under a single preference key and reads it back. A
 * write is flushed at once so its failure can be logged and returned, and a read turns each kind
 * of damage into no record plus one warning.
 */
#include "platform/auto_save_store.h"

#include "base/log.h"
#include "model/sprite_sheet_tester_settings.h"

namespace tavrel {

Status writeAutoSave(PreferenceStore& store, const AutoSaveRecord& record) {
    store.setString(prefkey::autoSaveData, autoSaveRecordToJson(record));
    QString error;
    if (!store.sync(&error)) {
        // A store may fail without giving a reason; a fixed text keeps the log line and the
        // returned failure meaningful.
        if (error.isEmpty()) {
            error = QStringLiteral("the preferences could not be written");
        }
        qCWarning(lcTavrel).noquote() << QStringLiteral("Auto-save failed: ") + error;
        return Status::failure(error);
    }
    return {};
}

std::optional<AutoSaveRecord> readAutoSave(const PreferenceStore& store) {
    const QVariant raw = store.value(prefkey::autoSaveData);
    if (!raw.isValid()) {
        return std::nullopt;
    }
    // Any other stored type is reported by its type name instead of being parsed.
    if (raw.typeId() != QMetaType::QString) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to load auto-save: the stored record is a %1, not a text")
                   .arg(QString::fromLatin1(raw.typeName()));
        return std::nullopt;
    }
    auto record = parseAutoSaveRecord(raw.toString());
    if (!record) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to load auto-save: ") + record.error();
        return std::nullopt;
    }
    return std::move(record).value();
}

} // namespace tavrel
