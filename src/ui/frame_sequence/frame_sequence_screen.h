#pragma once

#include "platform/services.h"
#include "ui/frame_sequence/frame_sequence_screen_inputs.h"

#include <QWidget>

#include <functional>

class QScrollArea;
class QToolButton;

namespace tavrel {

class AnimationCard;
class ExportCard;
class FrameSelectionCard;
class FrameSequenceScreenState;
class SelectedFrameCard;
class TitleBar;

/// "Frame Sequences & Export": the selection card, the selected-frame card, the animation
/// card and the export card, over FrameSequenceScreenState. Holds no sprite sheet tester data; the
/// sprite sheet tester hands it new inputs whenever it changes.
class FrameSequenceScreen : public QWidget {
    Q_OBJECT
public:
    FrameSequenceScreen(FrameSequenceScreenInputs inputs, Services services,
                        QWidget* parent = nullptr);

    FrameSequenceScreenState& state() const { return *m_state; }
    void setInputs(FrameSequenceScreenInputs inputs);

    /// The back arrow.
    void setOnBack(std::function<void()> onBack) { m_onBack = std::move(onBack); }
    /// "Advanced" with an active sequence.
    void setOnOpenAdvancedAnimation(std::function<void()> open) {
        m_onOpenTimingEditor = std::move(open);
    }

    TitleBar* titleBar() const { return m_titleBar; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* batchButton() const { return m_batch; }
    QToolButton* settingsButton() const { return m_settings; }
    QToolButton* aboutButton() const { return m_about; }
    QScrollArea* body() const { return m_body; }
    FrameSelectionCard* selectionCard() const { return m_selectionCard; }
    SelectedFrameCard* selectedFrameCard() const { return m_selectedFrameCard; }
    AnimationCard* animationCard() const { return m_animationCard; }
    ExportCard* exportCard() const { return m_exportCard; }

private:
    void buildTitleBar(const Services& services);
    void refresh();

    FrameSequenceScreenState* m_state = nullptr;
    std::function<void()> m_onBack;
    std::function<void()> m_onOpenTimingEditor;
    TitleBar* m_titleBar = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_batch = nullptr;
    QToolButton* m_settings = nullptr;
    QToolButton* m_about = nullptr;
    QScrollArea* m_body = nullptr;
    FrameSelectionCard* m_selectionCard = nullptr;
    SelectedFrameCard* m_selectedFrameCard = nullptr;
    AnimationCard* m_animationCard = nullptr;
    ExportCard* m_exportCard = nullptr;
};

} // namespace tavrel
