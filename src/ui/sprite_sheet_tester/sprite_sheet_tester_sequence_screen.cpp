// The sprite sheet tester side of the frame sequence screen: the values and callbacks it is built
// with.
#include "ui/advanced_animation/advanced_animation_screen.h"
#include "ui/common/screen_stack.h"
#include "ui/frame_sequence/frame_sequence_screen.h"
#include "ui/frame_sequence/frame_sequence_screen_inputs.h"
#include "ui/frame_sequence/frame_sequence_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

namespace tavrel {

// Each call takes a fresh copy of the state's values, and the frame sequence screen is given a new
// set after every state change (see buildFrameSequenceScreen). The callbacks capture only `this`
// and go through m_state when they run, so they act on the current state rather than on these
// values, and they need this tester screen to outlive the frame sequence screen.
FrameSequenceScreenInputs SpriteSheetTesterScreen::frameSequenceInputs() {
    auto& s = *m_state;
    FrameSequenceScreenInputs in;
    in.image = s.image();
    in.frames = s.frames();
    in.selectedFrameIndex = s.selectedFrameIndex();
    in.onFrameSelected = [this](std::int64_t index) { m_state->selectFrame(index); };
    in.onSelectionChanged = [this](const FrameSelection&) { m_state->notifySelectionChanged(); };
    in.onSequenceCreated = [this](const FrameSequence& sequence) {
        m_state->createSequence(sequence);
    };
    // With no screen stack only the state changes, and the changed signal still refreshes the open
    // screen through setInputs. popScreen removes whatever is on top, so this expects the frame
    // sequence screen to be the top screen at that moment.
    in.onSequenceSelected = [this](const std::optional<FrameSequence>& sequence) {
        m_state->selectSequence(sequence);
        // The screen opens again in place, with a fresh selection and rate.
        if (m_screenStack != nullptr) {
            m_screenStack->popScreen();
            m_screenStack->pushScreen(buildFrameSequenceScreen());
        }
    };
    in.onSequenceDeleted = [this](const QString& id) { m_state->deleteSequence(id); };
    in.onSequenceRenamed = [this](const QString& id, const QString& name) {
        m_state->renameSequence(id, name);
    };
    in.sequences = s.sequences();
    in.activeSequence = s.activeSequence();
    in.fps = s.fps();
    in.onFpsChanged = [this](double fps) { m_state->changeFps(fps); };
    in.onSaveMetrics = [this]() { m_state->saveMetricsToFile(); };
    in.onExportAnimation = [this]() { m_state->saveAsGifExport(); };
    in.onSaveFrameAsPicture = [this](std::int64_t position) {
        m_state->saveFrameAsPicture(position);
    };
    in.saveAsCode = s.saveAsCode();
    in.saveAsGif = s.saveAsGif();
    in.saveAsPicture = s.saveAsPicture();
    in.exportFormat = s.gifExportFormat();
    in.onSaveAsCodeChanged = [this](bool on) { m_state->changeSaveAsCode(on); };
    in.onSaveAsGifChanged = [this](bool on) { m_state->changeSaveAsGif(on); };
    in.onSaveAsPictureChanged = [this](bool on) { m_state->changeSaveAsPicture(on); };
    // Handed over as a function rather than a value, so the export input, including its date from
    // now(), is built at the moment of export.
    in.exportTextInput = [this]() { return m_state->exportTextInput(); };
    in.appBarColor = s.primaryColor();
    in.onOpenSettings = [this]() { openSettings(); };
    in.onShowAbout = [this]() { showAboutDialog(); };
    in.onOpenBatchConverter = [this]() { openBatchConverter(); };
    in.sequenceTimings = s.sequenceTimings();
    in.useFrameTimings = s.useFrameTimings();
    in.onUseFrameTimingsChanged = [this](bool on) { m_state->changeUseFrameTimings(on); };
    // The preview is smooth exactly when the GIF no-blur setting is off.
    in.smoothPreview = !s.gifNoBlur();
    in.onSequenceTimingsChanged = [this](const QString& id, FrameTimingList timings) {
        m_state->changeSequenceTimings(id, std::move(timings));
    };
    return in;
}

// Returns a new screen for the caller to push; the screen is not on the stack yet. Three
// connections make it live: state changes refill its inputs, Back pops it, and the advanced
// animation button pushes a timing editor above it.
FrameSequenceScreen* SpriteSheetTesterScreen::buildFrameSequenceScreen() {
    auto* screen = new FrameSequenceScreen(frameSequenceInputs(), m_services);
    // Every change of the sprite sheet tester is shown on the open screen.
    connect(m_state, &SpriteSheetTesterScreenState::changed, screen,
            [this, screen]() { screen->setInputs(frameSequenceInputs()); });
    screen->setOnBack([this]() {
        if (m_screenStack != nullptr) {
            m_screenStack->popScreen();
        }
    });
    screen->setOnOpenAdvancedAnimation([this, screen]() {
        // Reads the inputs the screen holds now rather than building a new set, so the editor
        // opens on the sequence the user sees as active.
        const FrameSequenceScreenInputs& in = screen->state().inputs();
        // Without a stack there is nowhere to push the editor, and without an active sequence
        // there are no frames to time, so the button does nothing.
        if (m_screenStack == nullptr || !in.activeSequence) {
            return;
        }
        AdvancedAnimationInputs editor;
        editor.sequence = in.activeSequence;
        editor.frameIndices = in.activeSequence->frames;
        // A sequence with no stored timings leaves existingTimings at its default.
        const auto stored = in.sequenceTimings.find(in.activeSequence->id);
        if (stored != in.sequenceTimings.end()) {
            editor.existingTimings = stored->second;
        }
        // Each list goes back under the id of the sequence the editor was opened for.
        editor.onTimingsChanged = [onChanged = in.onSequenceTimingsChanged,
                                   id = in.activeSequence->id](const FrameTimingList& timings) {
            if (onChanged) {
                onChanged(id, timings);
            }
        };
        // The editor's "Save Settings" writes at once, whether or not auto-save is on.
        editor.onSaveTimings = [this]() { return m_state->performAutoSave(); };
        editor.appBarColor = in.appBarColor;
        editor.onOpenSettings = in.onOpenSettings;
        editor.onShowAbout = in.onShowAbout;
        // Its close request pops the stack, which is the same way Back leaves the frame sequence
        // screen.
        auto* timing = new AdvancedAnimationScreen(std::move(editor), m_services);
        connect(timing, &AdvancedAnimationScreen::closeRequested, this, [this]() {
            if (m_screenStack != nullptr) {
                m_screenStack->popScreen();
            }
        });
        // The stack pointer was checked before the editor was built, so it is not null here.
        m_screenStack->pushScreen(timing);
    });
    return screen;
}

} // namespace tavrel
