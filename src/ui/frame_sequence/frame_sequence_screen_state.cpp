/*
 * Keeps the screen's own selection, range anchor, preview rate, preview list and export text over
 * a copy of the inputs, and sends each user action back out through the inputs' callbacks. Methods
 * that change this local state emit changed, which the screen answers by refreshing every card.
 * Methods that only call a callback leave the result to the next setInputs. Export text is made on
 * a worker thread with QtConcurrent, and a job counter keeps only the newest result. Callbacks run
 * through a copy, because one may replace m_inputs while it is running.
 */
#include "ui/frame_sequence/frame_sequence_screen_state.h"

#include "model/frame_durations.h"

#include "model/sequence_list.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/message_sink.h"

#include <QFutureWatcher>
#include <QStringList>
#include <QtConcurrent>

#include <chrono>
#include <exception>

namespace tavrel {

std::vector<double> FrameSequenceScreenState::previewDurationsMsAt(double fps) const {
    // An empty vector means frame timings are off, and the caller plays every cell for the same
    // length.
    if (!m_inputs.useFrameTimings) {
        return {};
    }
    // Stays null when there is no active sequence, when it has no entry in sequenceTimings, or
    // when its entry holds a null pointer.
    const std::vector<FrameTimingPtr>* timings = nullptr;
    if (m_inputs.activeSequence) {
        const auto found = m_inputs.sequenceTimings.find(m_inputs.activeSequence->id);
        if (found != m_inputs.sequenceTimings.end() && found->second) {
            timings = found->second.get();
        }
    }
    // A null frame list counts as zero cells.
    return animationFrameDurationsMs(m_inputs.frames ? m_inputs.frames->size() : 0,
                                     m_inputs.activeSequence, timings, fps, true);
}

void FrameSequenceScreenState::setUseFrameTimings(bool on) {
    if (m_inputs.onUseFrameTimingsChanged) {
        m_inputs.onUseFrameTimingsChanged(on);
    }
}

namespace {

/// Whether two readings would give the same export text (the date aside).
bool sameExportSource(const ExportTextInput& a, const ExportTextInput& b) {
    return a.imagePath == b.imagePath && a.imageSize == b.imageSize && a.grid == b.grid &&
           a.frames == b.frames && a.sequences == b.sequences &&
           a.activeSequence == b.activeSequence;
}

/// Calls a callback of the inputs through a copy: the call may hand the screen new inputs,
/// which replaces the one that is running.
template <typename F, typename... Args> void call(F f, Args&&... args) {
    // An unset callback is skipped, so actions whose callback is absent do nothing.
    if (f) {
        f(std::forward<Args>(args)...);
    }
}

} // namespace

FrameSequenceScreenState::FrameSequenceScreenState(FrameSequenceScreenInputs inputs,
                                                   Services services, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_services(services),
      m_previewFps(m_inputs.fps) {
    // The preview list is ready when the constructor returns, but the export text is usually still
    // being made, so exportTextReady is false.
    refreshPreviewList();
    refreshExportText();
}

FrameSequenceScreenState::~FrameSequenceScreenState() = default;

void FrameSequenceScreenState::setInputs(FrameSequenceScreenInputs inputs) {
    // All three comparisons are taken before the move, because the old values are gone afterwards.
    const bool newRate = inputs.fps != m_inputs.fps;
    const auto oldCount = frameCount();
    const bool newPreview =
        inputs.frames != m_inputs.frames || inputs.activeSequence != m_inputs.activeSequence;
    m_inputs = std::move(inputs);
    // The preview rate resets only when the incoming rate differs from the previous input rate.
    // For example, with inputs at 10, dragging to 24 sets the preview to 24; new inputs still at
    // 10 keep 24, while inputs at 12 set it to 12.
    if (newRate) {
        m_previewFps = m_inputs.fps;
    }
    if (newPreview) {
        refreshPreviewList();
    }
    // Only a change in the number of cells clears the selection. Going from 12 to 16 cells clears
    // it; a new image with the same count keeps it. The empty selection is then reported.
    if (frameCount() != oldCount) {
        m_selectedFrames.clear();
        m_rangeAnchor.reset();
        call(m_inputs.onSelectionChanged, m_selectedFrames);
    }
    refreshExportText();
    emit changed();
}

std::int64_t FrameSequenceScreenState::frameCount() const {
    return m_inputs.frames ? static_cast<std::int64_t>(m_inputs.frames->size()) : 0;
}

void FrameSequenceScreenState::refreshPreviewList() {
    m_previewList = previewFrames(m_inputs.frames, m_inputs.activeSequence);
}

void FrameSequenceScreenState::refreshExportText() {
    if (!m_inputs.exportTextInput) {
        return;
    }
    ExportTextInput source = m_inputs.exportTextInput();
    // An unchanged source starts no job, so the current text, or the job still running, stands.
    if (m_exportSource && sameExportSource(*m_exportSource, source)) {
        return;
    }
    m_exportSource = source;
    // A sheet of 65,536 cells gives a text of several megabytes: it is made off the UI
    // thread, from the values read now, and only the newest job's text is shown.
    const int job = ++m_exportJob;
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, job]() {
        // Each watcher deletes itself, whether or not its result is kept.
        watcher->deleteLater();
        if (job != m_exportJob) {
            return;
        }
        m_exportText = watcher->result();
        m_exportTextReady = true;
        emit exportTextChanged();
    });
    watcher->setFuture(
        QtConcurrent::run([source = std::move(source)]() { return generateExportText(source); }));
}

void FrameSequenceScreenState::reportSelection() {
    call(m_inputs.onSelectionChanged, m_selectedFrames);
}

void FrameSequenceScreenState::showMessage(const QString& text, int durationMs) {
    // Without a message sink, messages are dropped.
    if (m_services.messages == nullptr) {
        return;
    }
    Message m;
    m.text = text;
    m.durationMs = durationMs;
    m_services.messages->show(m);
}

// --- selection card ---

void FrameSequenceScreenState::tapTile(std::int64_t index, bool extendRange) {
    // Indexes outside the cells are ignored, with no signal.
    if (index < 0 || index >= frameCount()) {
        return;
    }
    // A stale anchor from a larger grid falls back to a plain toggle. A range only adds cells:
    // with anchor 2, a shift tap on 5 selects 2, 3, 4 and 5; with anchor 5, a shift tap on 1
    // selects 1 through 5.
    if (extendRange && m_rangeAnchor && *m_rangeAnchor < frameCount()) {
        const auto [from, to] = std::minmax(*m_rangeAnchor, index);
        for (auto i = from; i <= to; ++i) {
            m_selectedFrames.insert(i);
        }
    } else {
        // A plain tap becomes the anchor even when it deselects the tile.
        m_rangeAnchor = index;
        // erase returns 0 when the tile was not selected, and then it is inserted instead.
        if (!m_selectedFrames.erase(index)) {
            m_selectedFrames.insert(index);
        }
    }
    // The local update comes first, then the report. onFrameSelected gets the index even when this
    // tap deselected it.
    emit changed();
    reportSelection();
    call(m_inputs.onFrameSelected, index);
}

void FrameSequenceScreenState::extendSelection(std::int64_t index, std::int64_t from) {
    if (index < 0 || index >= frameCount() || from < 0 || from >= frameCount()) {
        return;
    }
    // A valid anchor is kept, so a run of shift+arrow steps keeps extending from the same origin.
    if (!m_rangeAnchor || *m_rangeAnchor >= frameCount()) {
        m_rangeAnchor = from;
    }
    tapTile(index, true);
}

void FrameSequenceScreenState::selectAll() {
    const std::int64_t n = frameCount();
    // A selection whose size equals the cell count is taken as complete, so no signal is sent.
    if (n == 0 || static_cast<std::int64_t>(m_selectedFrames.size()) == n) {
        return;
    }
    // Positions in order: each insert lands at the end of the set.
    for (std::int64_t i = 0; i < n; ++i) {
        m_selectedFrames.insert(m_selectedFrames.end(), i);
    }
    emit changed();
    reportSelection();
}

void FrameSequenceScreenState::clearSelection() {
    m_selectedFrames.clear();
    m_rangeAnchor.reset();
    emit changed();
    reportSelection();
}

bool FrameSequenceScreenState::canCreateSequence() const {
    // For example, one selected cell gives false, and two selected cells out of twelve give true.
    return frameCount() > 0 && m_selectedFrames.size() >= 2;
}

QString FrameSequenceScreenState::selectedCountText() const {
    return QStringLiteral("%1 selected").arg(m_selectedFrames.size());
}

QString FrameSequenceScreenState::selectedFramesText() const {
    QStringList items;
    // std::set iterates in ascending order, which gives the sorted list.
    for (const auto i : m_selectedFrames) {
        items << QString::number(i);
    }
    return QStringLiteral("Selected frames: [") + items.join(QStringLiteral(", ")) +
           QStringLiteral("]");
}

bool FrameSequenceScreenState::createSequence(const QString& name, const QString& description) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) {
        return false;
    }
    // The services' clock is used when present, otherwise currentTime().
    const TimePoint now = m_services.clock != nullptr ? m_services.clock->now() : currentTime();
    FrameSequence sequence;
    // The existing sequences are passed along with the time for the new id.
    sequence.id = uniqueSequenceId(now, m_inputs.sequences);
    sequence.name = trimmedName;
    // The frames come from the set, so they are stored in ascending order.
    sequence.frames.assign(m_selectedFrames.begin(), m_selectedFrames.end());
    const QString trimmedDescription = description.trimmed();
    // A blank description leaves the field unset.
    if (!trimmedDescription.isEmpty()) {
        sequence.description = trimmedDescription;
    }
    // The frames were copied into the sequence above, so clearing afterwards is fine. The method
    // returns true at once, although the new tag appears only when new inputs arrive.
    call(m_inputs.onSequenceCreated, sequence);
    m_selectedFrames.clear();
    m_rangeAnchor.reset();
    emit changed();
    reportSelection();
    return true;
}

bool FrameSequenceScreenState::isActive(const FrameSequence& sequence) const {
    return m_inputs.activeSequence && m_inputs.activeSequence->id == sequence.id;
}

void FrameSequenceScreenState::tapSequenceTag(const FrameSequence& sequence) {
    if (isActive(sequence)) {
        // Tapping the active tag passes no sequence, which selects every cell.
        call(m_inputs.onSequenceSelected, std::nullopt);
    } else {
        call(m_inputs.onSequenceSelected, sequence);
    }
}

void FrameSequenceScreenState::chooseFromMenu(const std::optional<FrameSequence>& sequence) {
    if (!sequence) {
        // "All Frames" does something only when a sequence is active.
        if (m_inputs.activeSequence) {
            call(m_inputs.onSequenceSelected, std::nullopt);
        }
        return;
    }
    if (!isActive(*sequence)) {
        call(m_inputs.onSequenceSelected, sequence);
    }
}

void FrameSequenceScreenState::deleteSequence(const QString& id) {
    call(m_inputs.onSequenceDeleted, id);
}

bool FrameSequenceScreenState::renameSequence(const QString& id, const QString& name) {
    const QString trimmed = name.trimmed();
    // A blank name returns false without calling the callback.
    if (trimmed.isEmpty()) {
        return false;
    }
    call(m_inputs.onSequenceRenamed, id, trimmed);
    return true;
}

// --- selected-frame card ---

std::optional<FrameRect> FrameSequenceScreenState::selectedCell() const {
    const auto index = m_inputs.selectedFrameIndex;
    // An index outside the current cells, for example after the grid shrank, gives no cell.
    if (!index || *index < 0 || *index >= frameCount()) {
        return std::nullopt;
    }
    return (*m_inputs.frames)[static_cast<std::size_t>(*index)];
}

// --- animation card ---

void FrameSequenceScreenState::dragFps(double fps) {
    // An exact repeat of the rate sends no changed signal while the slider is dragged.
    if (fps == m_previewFps) {
        return;
    }
    m_previewFps = fps;
    emit changed();
}

void FrameSequenceScreenState::releaseFps(double fps) {
    dragFps(fps);
    try {
        call(m_inputs.onFpsChanged, fps);
    } catch (const std::exception&) {
        // The preview already plays at the new rate; the sprite sheet tester keeps its own.
    }
}

bool FrameSequenceScreenState::checkAdvancedAnimation() {
    if (!m_inputs.activeSequence) {
        showMessage(QStringLiteral("Please select a sequence first"), kShortMessageMs);
        return false;
    }
    return true;
}

// --- export card ---

void FrameSequenceScreenState::copyAll() {
    // Bumping m_exportJob makes the worker's result be dropped when it finishes, so the text made
    // here is not overwritten.
    if (!m_exportTextReady && m_exportSource) {
        // The text is still being made: make this one here rather than copy nothing.
        m_exportText = generateExportText(*m_exportSource);
        m_exportTextReady = true;
        ++m_exportJob;
        emit exportTextChanged();
    }
    // Without a clipboard nothing is copied, yet the message is still shown.
    if (m_services.clipboard != nullptr) {
        m_services.clipboard->setText(m_exportText);
    }
    showMessage(QStringLiteral("Copied to clipboard!"), kShortMessageMs);
}

void FrameSequenceScreenState::copyText(const QString& text) {
    if (m_services.clipboard != nullptr) {
        m_services.clipboard->setText(text);
    }
}

void FrameSequenceScreenState::setSaveAsCode(bool on) {
    call(m_inputs.onSaveAsCodeChanged, on);
}

void FrameSequenceScreenState::setSaveAsGif(bool on) {
    call(m_inputs.onSaveAsGifChanged, on);
}

void FrameSequenceScreenState::setSaveAsPicture(bool on) {
    call(m_inputs.onSaveAsPictureChanged, on);
}

bool FrameSequenceScreenState::showsExportButton() const {
    // Needs GIF chosen and either an active sequence or at least one cell.
    return m_inputs.saveAsGif && (m_inputs.activeSequence.has_value() || frameCount() > 0);
}

void FrameSequenceScreenState::exportAnimation() {
    call(m_inputs.onExportAnimation);
}

void FrameSequenceScreenState::saveMetrics() {
    call(m_inputs.onSaveMetrics);
}

void FrameSequenceScreenState::saveSelectedFrame() {
    // Runs only when the selected index names a cell, so the optional dereferenced below holds a
    // value.
    if (selectedCell()) {
        call(m_inputs.onSaveFrameAsPicture, *m_inputs.selectedFrameIndex);
    }
}

} // namespace tavrel
