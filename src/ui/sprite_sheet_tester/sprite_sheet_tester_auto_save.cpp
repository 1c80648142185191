// Auto-save: the 30-second timer, switched on and off while the program runs, the stored
// record, and the offer to restore a recent one at start.
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "base/log.h"
#include "platform/auto_save_store.h"

namespace tavrel {

// Deleting an existing timer stops it first, so only one timer can run. The new timer is owned by
// this object and fires performAutoSave every interval.
void SpriteSheetTesterScreenState::startAutoSave() {
    delete m_autoSaveTimer;
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("autoSaveTimer"));
    m_autoSaveTimer->setInterval(kAutoSaveIntervalMs);
    connect(m_autoSaveTimer, &QTimer::timeout, this,
            &SpriteSheetTesterScreenState::performAutoSave);
    m_autoSaveTimer->start();
    emit changed();
}

// With no timer running this returns without emitting changed.
void SpriteSheetTesterScreenState::stopAutoSave() {
    if (m_autoSaveTimer == nullptr) {
        return;
    }
    delete m_autoSaveTimer;
    m_autoSaveTimer = nullptr;
    emit changed();
}

// This acts only when the timer and the setting disagree, so calling it repeatedly is harmless.
void SpriteSheetTesterScreenState::followAutoSaveSetting() {
    if (m_autoSaveEnabled && m_autoSaveTimer == nullptr) {
        startAutoSave();
    } else if (!m_autoSaveEnabled && m_autoSaveTimer != nullptr) {
        stopAutoSave();
    }
}

void SpriteSheetTesterScreenState::setAutoSaveEnabled(bool enabled) {
    m_autoSaveEnabled = enabled;
    followAutoSaveSetting();
    // Also when the timer already matched: the "Save" and "Reload" actions follow the field.
    emit changed();
}

// The record is a snapshot of the grid, scale, fps, sequences and timings, stamped with the
// current time. changed is emitted whether or not the write worked.
Status SpriteSheetTesterScreenState::performAutoSave() {
    if (m_services.preferences == nullptr) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Auto-save failed: no preference store is available");
        return Status::failure(QStringLiteral("no preference store is available"));
    }
    AutoSaveRecord record;
    record.grid = m_grid;
    record.imageScale = m_imageScale;
    record.fps = m_fps;
    record.sequences = m_sequences;
    record.sequenceTimings = m_sequenceTimings;
    record.timestamp = now();
    Status written = writeAutoSave(*m_services.preferences, record); // logs its own failure
    emit changed();
    return written;
}

void SpriteSheetTesterScreenState::loadAutoSave() {
    if (m_services.preferences == nullptr) {
        return;
    }
    // An offer is made only for a readable record that isAutoSaveOffered accepts for the current
    // time. The record is held in m_pendingRestore until the user answers.
    auto record = readAutoSave(*m_services.preferences); // a faulty record is logged
    if (!record || !isAutoSaveOffered(record->timestamp, now())) {
        return;
    }
    const QString text = recoverAutoSavePrompt(record->timestamp);
    m_pendingRestore = std::move(record);
    emit changed();
    emit autoSaveOffered(kRecoverAutoSaveTitle, text);
}

void SpriteSheetTesterScreenState::answerAutoSaveOffer(bool restore) {
    if (!m_pendingRestore) {
        return;
    }
    // The offer is taken and cleared first, so a second answer finds nothing. Declining only drops
    // the record.
    const AutoSaveRecord record = std::move(*m_pendingRestore);
    m_pendingRestore.reset();
    if (!restore) {
        emit changed();
        return;
    }
    // Any drag in progress is ended. Timings are replaced only when the restore gives some, and
    // the cells and shown image are then derived again.
    const AutoSaveRestore values = restoreFromRecord(record, now(), m_sequences.size());
    m_dragging = false;
    m_grid = values.grid;
    m_imageScale = values.imageScale;
    m_fps = values.fps;
    m_sequences = values.sequences;
    if (values.sequenceTimings) {
        m_sequenceTimings = *values.sequenceTimings;
    }
    recalculateInPlace();
    rescaleShownImage(false);
    savePreferences();
    recordChange();
    emit changed();
}

} // namespace tavrel
