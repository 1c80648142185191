/*
 * Holds the timing editor's working list as one shared vector and keeps a second list of field
 * texts, one per entry and in the same order. The constructor either takes over the stored records
 * or makes a fresh record per frame index. Every operation changes the records in place, then
 * calls changedAndNotify. That emits changed for the view and passes the same shared list to the
 * owner's callback. A bad index, unreadable text or an unknown easing name returns early with no
 * signal and no hand-off.
 */
#include "ui/advanced_animation/advanced_animation_state.h"

#include "model/frame_timing_edit.h"

namespace tavrel {

AdvancedAnimationState::AdvancedAnimationState(const FrameTimingList& existingTimings,
                                               const std::vector<std::int64_t>& frameIndices,
                                               TimingsChanged onTimingsChanged, QObject* parent)
    : QObject(parent), m_timings(std::make_shared<std::vector<FrameTimingPtr>>()),
      m_onTimingsChanged(std::move(onTimingsChanged)) {
    // A null or empty stored list falls through to fresh records. Null entries in a stored list
    // are dropped, so the working list can be shorter than the stored one.
    if (existingTimings && !existingTimings->empty()) {
        // The same records: edits reach the lists that already hold them.
        for (const auto& t : *existingTimings) {
            if (t) {
                m_timings->push_back(t);
            }
        }
    } else {
        for (const std::int64_t index : frameIndices) {
            // Only frameIndex is set; every other field keeps FrameTiming's own defaults.
            auto t = std::make_shared<FrameTiming>();
            t->frameIndex = index;
            m_timings->push_back(std::move(t));
        }
    }
    // One text per record, so index i of m_durationTexts always belongs to entry i.
    for (const auto& t : *m_timings) {
        m_durationTexts << durationText(t->durationMs);
    }
}

QStringList AdvancedAnimationState::summaryLines() const {
    return timingSummaryLines(*m_timings);
}

void AdvancedAnimationState::changedAndNotify() {
    emit changed();
    notify();
}

void AdvancedAnimationState::notify() {
    if (m_onTimingsChanged) {
        m_onTimingsChanged(m_timings);
    }
}

void AdvancedAnimationState::editDuration(int index, const QString& text) {
    if (!valid(index)) {
        return;
    }
    // The text is kept before it is parsed, so an unreadable entry such as a half-typed number
    // survives the next refresh.
    m_durationTexts[index] = text;
    const auto value = parseDurationText(text);
    // Unreadable text changes no record, emits nothing and is not handed back.
    if (!value) {
        return;
    }
    (*m_timings)[static_cast<size_t>(index)]->durationMs = *value;
    changedAndNotify();
}

void AdvancedAnimationState::chooseEasing(int index, const QString& name) {
    // Only a name from easingTypes() is accepted; anything else leaves the record as it was.
    if (!valid(index) || !easingTypes().contains(name)) {
        return;
    }
    (*m_timings)[static_cast<size_t>(index)]->easingType = name;
    changedAndNotify();
}

void AdvancedAnimationState::resetAllDurations() {
    for (int i = 0; i < count(); ++i) {
        (*m_timings)[static_cast<size_t>(i)]->durationMs = 100.0;
        // The field text is set to match the new value; the screen's refresh then overwrites
        // whatever was typed.
        m_durationTexts[i] = QStringLiteral("100");
    }
    changedAndNotify();
}

void AdvancedAnimationState::equalizeAll() {
    // With no entries, nothing is averaged, which avoids dividing by zero, but changed is still
    // emitted and the list still handed back.
    if (count() > 0) {
        double total = 0.0;
        for (const auto& t : *m_timings) {
            total += t->durationMs;
        }
        // For example, durations 100, 100 and 150 give a total of 350 and an average of 116.666…;
        // every entry takes that value with its fraction, and its text comes from durationText.
        const double average = total / count();
        for (int i = 0; i < count(); ++i) {
            (*m_timings)[static_cast<size_t>(i)]->durationMs = average;
            m_durationTexts[i] = durationText(average);
        }
    }
    changedAndNotify();
}

void AdvancedAnimationState::setAllLinear() {
    for (const auto& t : *m_timings) {
        // Easing has no kept text, so only the records change; refresh re-reads them into the
        // drop-downs.
        t->easingType = QStringLiteral("linear");
    }
    changedAndNotify();
}

} // namespace tavrel
