// The sprite sheet tester's side of the frame sequence screen: each callback of that screen is one
// state change here, followed by a redraw.
#include "model/sequence_list.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "model/frame_durations.h"

#include <algorithm>

namespace tavrel {

// The index is stored without a range check. Frame and selection changes emit changed but never
// call savePreferences, unlike the sequence, rate and export setters below.
void SpriteSheetTesterScreenState::selectFrame(std::int64_t index) {
    m_selectedFrameIndex = index;
    emit changed();
}

void SpriteSheetTesterScreenState::notifySelectionChanged() {
    emit changed();
}

// Takes the sequence by value so its id can be replaced before it is stored. An empty or already
// used id gets a new one from uniqueSequenceId, based on the current time and the existing list.
void SpriteSheetTesterScreenState::createSequence(FrameSequence sequence) {
    // Two sequences made within one millisecond would share an id, and deleting or timing
    // one would then hit both.
    if (sequence.id.isEmpty() || hasSequenceId(m_sequences, sequence.id)) {
        sequence.id = uniqueSequenceId(now(), m_sequences);
    }
    // The copy must go into the list before the move below, because a moved-from sequence is left
    // in an unspecified state.
    m_sequences.push_back(sequence);
    m_activeSequence = std::move(sequence);
    emit changed();
    savePreferences();
}

// Passing std::nullopt clears the active sequence.
void SpriteSheetTesterScreenState::selectSequence(const std::optional<FrameSequence>& sequence) {
    m_activeSequence = sequence;
    emit changed();
}

void SpriteSheetTesterScreenState::deleteSequence(const QString& id) {
    // Removes every entry with this id, duplicates included.
    std::erase_if(m_sequences, [&id](const FrameSequence& s) { return s.id == id; });
    // The active sequence is a separate copy, so it has to be cleared on its own when it was the
    // one deleted.
    if (m_activeSequence && m_activeSequence->id == id) {
        m_activeSequence.reset();
    }
    emit changed();
    savePreferences();
}

// Every list entry with the id is renamed. The active copy is renamed too, so it does not keep the
// old name.
void SpriteSheetTesterScreenState::renameSequence(const QString& id, const QString& name) {
    for (FrameSequence& s : m_sequences) {
        if (s.id == id) {
            s.name = name;
        }
    }
    if (m_activeSequence && m_activeSequence->id == id) {
        m_activeSequence->name = name;
    }
    emit changed();
    savePreferences();
}

void SpriteSheetTesterScreenState::changeFps(double fps) {
    m_fps = fps;
    emit changed();
    savePreferences();
}

void SpriteSheetTesterScreenState::changeSaveAsCode(bool on) {
    m_saveAsCode = on;
    emit changed();
    savePreferences();
}

void SpriteSheetTesterScreenState::changeSaveAsGif(bool on) {
    m_saveAsGif = on;
    emit changed();
    savePreferences();
}

void SpriteSheetTesterScreenState::changeSaveAsPicture(bool on) {
    m_saveAsPicture = on;
    emit changed();
    savePreferences();
}

void SpriteSheetTesterScreenState::changeUseFrameTimings(bool on) {
    m_useFrameTimings = on;
    emit changed();
    savePreferences();
}

// Timings are used only when there is an active sequence with an entry in m_sequenceTimings that
// holds a non-null list; otherwise a null pointer is passed. A missing frame list counts as zero
// frames.
std::vector<double> SpriteSheetTesterScreenState::previewDurationsMs() const {
    const std::vector<FrameTimingPtr>* timings = nullptr;
    if (m_activeSequence) {
        const auto found = m_sequenceTimings.find(m_activeSequence->id);
        if (found != m_sequenceTimings.end() && found->second) {
            timings = found->second.get();
        }
    }
    return animationFrameDurationsMs(m_frames ? m_frames->size() : 0, m_activeSequence, timings,
                                     m_fps, m_useFrameTimings);
}

void SpriteSheetTesterScreenState::changeSequenceTimings(const QString& id,
                                                         FrameTimingList timings) {
    // operator[] either creates the entry for this id or replaces the existing list.
    m_sequenceTimings[id] = std::move(timings);
    emit changed();
    savePreferences();
}

ExportTextInput SpriteSheetTesterScreenState::exportTextInput() const {
    ExportTextInput in;
    // A sheet with no file path exports an empty path.
    in.imagePath = m_imagePath.value_or(QString());
    in.imageSize = m_image.size();
    in.grid = m_grid;
    in.frames = m_frames;
    in.sequences = m_sequences;
    in.activeSequence = m_activeSequence;
    in.timings = m_sequenceTimings;
    // The date is taken at each call, so two exports of the same state can differ in this field.
    in.date = now();
    in.language = m_exportLanguage;
    return in;
}

QString SpriteSheetTesterScreenState::generateExportText() const {
    // The namespace qualifier is required. An unqualified call inside this member would find the
    // member itself and call itself forever, instead of the free function that formats the text.
    return tavrel::generateExportText(exportTextInput());
}

} // namespace tavrel
