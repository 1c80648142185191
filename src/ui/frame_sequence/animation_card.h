#pragma once

#include "model/frame_sequence.h"
#include "ui/common/card_frame.h"

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QToolButton;

namespace tavrel {

class AnimationPreview;
class FrameSequenceScreenState;

/// The animation card: "Advanced", the sequence menu, the information bar, the preview and
/// the speed slider with the lines under it.
class AnimationCard : public CardFrame {
    Q_OBJECT
public:
    explicit AnimationCard(FrameSequenceScreenState& state, QWidget* parent = nullptr);

    void refresh();

    QPushButton* advancedButton() const { return m_advanced; }
    QToolButton* sequenceMenuButton() const { return m_menuButton; }
    QMenu* sequenceMenu() const { return m_menu; }
    QFrame* infoBar() const { return m_infoBar; }
    QString infoText() const;
    /// The "{n} frames" end of the information bar; empty when it is not shown.
    QString infoCountText() const;
    AnimationPreview* preview() const { return m_preview; }
    QSlider* speedSlider() const { return m_slider; }
    QLabel* sliderValueLabel() const { return m_sliderValue; }
    QLabel* currentLine() const { return m_current; }
    QLabel* durationLine() const { return m_duration; }
    /// "Total animation time: ...", hidden without an active sequence.
    QLabel* totalLine() const { return m_total; }
    /// "Use frame timings".
    QCheckBox* timingsCheck() const { return m_useTimings; }

signals:
    /// "Advanced" with an active sequence: the timing editor is to be opened for it.
    void timingEditorRequested();

private:
    void rebuildMenu();
    void refreshInfoBar();

    FrameSequenceScreenState& m_state;
    QPushButton* m_advanced = nullptr;
    QToolButton* m_menuButton = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_activeAction = nullptr;
    std::vector<FrameSequence> m_menuSequences;
    std::optional<QString> m_menuActiveId;
    bool m_menuBuilt = false;
    QFrame* m_infoBar = nullptr;
    QLabel* m_infoIcon = nullptr;
    QLabel* m_infoText = nullptr;
    QLabel* m_infoCount = nullptr;
    AnimationPreview* m_preview = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_sliderValue = nullptr;
    QLabel* m_current = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_total = nullptr;
    QCheckBox* m_useTimings = nullptr;
};

} // namespace tavrel
