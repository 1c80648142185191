#pragma once

#include "model/frame_timing.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace tavrel {

/// The frame timing editor's working list and its operations. The list holds the very
/// records it was given (edits change them in place) and is handed to the owner, whole and
/// as the same list object, after every change.
class AdvancedAnimationState : public QObject {
    Q_OBJECT
public:
    using TimingsChanged = std::function<void(const FrameTimingList&)>;

    /// With stored timings the list holds those records, in their order, whatever the
    /// sequence's frames are now; without (or with an empty list) one new record per frame
    /// index: 100 ms, "linear".
    AdvancedAnimationState(const FrameTimingList& existingTimings,
                           const std::vector<std::int64_t>& frameIndices,
                           TimingsChanged onTimingsChanged, QObject* parent = nullptr);

    const FrameTimingList& timings() const { return m_timings; }
    int count() const { return static_cast<int>(m_timings->size()); }
    /// The text of each entry's duration field, as typed or as last set.
    const QStringList& durationTexts() const { return m_durationTexts; }
    /// "Total Duration: ...", "Frames: ...", "Average per frame: ...".
    QStringList summaryLines() const;

    /// The duration field of an entry changed to `text`: a readable duration is applied and
    /// handed back; anything else only keeps the text.
    void editDuration(int index, const QString& text);
    /// The easing drop-down of an entry chose `name`.
    void chooseEasing(int index, const QString& name);
    /// Every duration becomes 100.
    void resetAllDurations();
    /// Every duration becomes the average (fraction kept).
    void equalizeAll();
    /// Every easing becomes "linear".
    void setAllLinear();
    /// Hands the list back once more ("Save Settings").
    void notify();

signals:
    void changed();

private:
    bool valid(int index) const { return index >= 0 && index < count(); }
    void changedAndNotify();

    FrameTimingList m_timings;
    QStringList m_durationTexts;
    TimingsChanged m_onTimingsChanged;
};

} // namespace tavrel
