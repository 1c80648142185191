/*
 * Assembles the screen: a title bar above a vertically scrolling column of four cards, all sharing
 * one FrameSequenceScreenState that the screen creates and parents to itself. New inputs reach the
 * state through setInputs. Each changed signal from the state triggers refresh, which pushes the
 * state into the title bar colour and then into each card in turn. Back and the timing editor go
 * to callbacks set on the screen, while the batch converter, settings and about actions go to
 * callbacks carried in the current inputs.
 */
#include "ui/frame_sequence/frame_sequence_screen.h"

#include "ui/common/title_bar.h"
#include "ui/frame_sequence/animation_card.h"
#include "ui/frame_sequence/export_card.h"
#include "ui/frame_sequence/frame_selection_card.h"
#include "ui/frame_sequence/frame_sequence_screen_state.h"
#include "ui/frame_sequence/selected_frame_card.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrel {

FrameSequenceScreen::FrameSequenceScreen(FrameSequenceScreenInputs inputs, Services services,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("frameSequenceScreen"));
    // Created before the cards, since three of them take a reference to it.
    m_state = new FrameSequenceScreenState(std::move(inputs), services, this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildTitleBar(services);
    root->addWidget(m_titleBar);

    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("frameSequenceBody"));
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    // With widgetResizable set and the horizontal bar off, the content follows the viewport's
    // width and never scrolls sideways.
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    m_selectionCard = new FrameSelectionCard(*m_state, content);
    // This card does not see the state; refresh hands it the selected cell instead.
    m_selectedFrameCard = new SelectedFrameCard(content);
    m_animationCard = new AnimationCard(*m_state, content);
    m_exportCard = new ExportCard(*m_state, content);
    column->addWidget(m_selectionCard);
    column->addWidget(m_selectedFrameCard);
    column->addWidget(m_animationCard);
    column->addWidget(m_exportCard);
    // The stretch keeps the cards at the top when they are shorter than the viewport.
    column->addStretch(1);
    m_body->setWidget(content);
    root->addWidget(m_body, 1);

    // Only forwarded: with no callback set, the request does nothing.
    connect(m_animationCard, &AnimationCard::timingEditorRequested, this, [this]() {
        if (m_onOpenTimingEditor) {
            m_onOpenTimingEditor();
        }
    });
    connect(m_state, &FrameSequenceScreenState::changed, this, &FrameSequenceScreen::refresh);
    refresh();
}

void FrameSequenceScreen::buildTitleBar(const Services& services) {
    m_titleBar = new TitleBar(QStringLiteral("Frame Sequences & Export"), services.assets, this);
    m_back = m_titleBar->addBackButton([this]() {
        if (m_onBack) {
            m_onBack();
        }
    });
    // Builds a handler from a pointer to one of the inputs' callback members. It reads the member
    // at click time, so a click calls whichever callback the latest inputs carry, not the one
    // present when the bar was built.
    const auto forward = [this](std::function<void()> FrameSequenceScreenInputs::*callback) {
        return [this, callback]() {
            // Copied first: the call may replace the inputs.
            const auto call = m_state->inputs().*callback;
            if (call) {
                call();
            }
        };
    };
    m_batch = m_titleBar->addBatchConverterAction(
        forward(&FrameSequenceScreenInputs::onOpenBatchConverter));
    m_settings = m_titleBar->addSettingsAction(forward(&FrameSequenceScreenInputs::onOpenSettings));
    m_about = m_titleBar->addAboutAction(forward(&FrameSequenceScreenInputs::onShowAbout));
}

void FrameSequenceScreen::setInputs(FrameSequenceScreenInputs inputs) {
    m_state->setInputs(std::move(inputs));
}

void FrameSequenceScreen::refresh() {
    m_titleBar->setBackground(m_state->inputs().appBarColor);
    m_selectionCard->refresh();
    // Null when the sprite sheet tester's selected frame names no cell, for example after the grid
    // shrank.
    m_selectedFrameCard->setCell(m_state->selectedCell());
    m_animationCard->refresh();
    m_exportCard->refresh();
}

} // namespace tavrel
