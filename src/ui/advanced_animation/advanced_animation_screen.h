#pragma once

#include "base/result.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"
#include "platform/services.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tavrel {

class AdvancedAnimationState;
class TimingTimeline;
class TitleBar;

/// What the opener hands to the timing editor; fixed while it is open.
struct AdvancedAnimationInputs {
    /// The sequence being timed; its name is in the title.
    std::optional<FrameSequence> sequence;
    /// The sequence's frames in playing order (used only when nothing is stored).
    std::vector<std::int64_t> frameIndices;
    /// The list stored for the sequence's id, or null.
    FrameTimingList existingTimings;
    /// Receives the whole working list after each change.
    std::function<void(const FrameTimingList&)> onTimingsChanged;
    /// "Save Settings": writes the timings where they are kept, at once; the failure, if any.
    std::function<Status()> onSaveTimings;
    /// Title-bar background.
    QColor appBarColor = QColor::fromRgba(0xFF2196F3);
    /// Title-bar "Settings".
    std::function<void()> onOpenSettings;
    /// Title-bar "About".
    std::function<void()> onShowAbout;
};

/// The frame timing editor of one sequence: a summary, the proportional timeline, one
/// editing card per frame and the quick actions. A view over AdvancedAnimationState.
class AdvancedAnimationScreen : public QWidget {
    Q_OBJECT
public:
    AdvancedAnimationScreen(AdvancedAnimationInputs inputs, Services services,
                            QWidget* parent = nullptr);

    AdvancedAnimationState& state() const { return *m_state; }
    TitleBar& titleBar() const { return *m_titleBar; }
    TimingTimeline& timeline() const { return *m_timeline; }

    /// The editing card of the entry at `index`: tile, duration field and easing drop-down.
    QWidget* buildFrameTimingControl(int index, const FrameTiming& timing);
    /// Duration field and easing drop-down of each entry, in list order.
    QLineEdit* durationField(int index) const { return m_cards.at(size_t(index)).duration; }
    QComboBox* easingBox(int index) const { return m_cards.at(size_t(index)).easing; }
    /// "Save Settings": hands the list back and says so.
    void saveSettings();

signals:
    /// The back arrow was pressed; whoever pushed the screen closes it.
    void closeRequested();

private:
    struct Card {
        QLineEdit* duration = nullptr;
        QComboBox* easing = nullptr;
    };
    QWidget* buildSummaryCard();
    QWidget* buildTimelineCard();
    QWidget* buildFrameList();
    QWidget* buildQuickActions();
    void buildTitleActions();
    void refresh();

    AdvancedAnimationInputs m_inputs;
    Services m_services;
    AdvancedAnimationState* m_state = nullptr;
    TitleBar* m_titleBar = nullptr;
    bool m_dark = false;
    std::vector<QLabel*> m_summaryLines;
    TimingTimeline* m_timeline = nullptr;
    std::vector<Card> m_cards;
};

} // namespace tavrel
