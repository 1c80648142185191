/*
 * Builds the timing editor for one sequence: a title bar with back, save, settings and about
 * actions, then a scrolling column with a summary card, the proportional timeline, one editing
 * card per timing entry and a row of quick actions. All data lives in an AdvancedAnimationState
 * owned by the screen. The widgets change it through editDuration, chooseEasing or the
 * quick-action slots, and its changed signal drives refresh(), which rewrites the summary lines,
 * repaints the timeline and brings each card's field and drop-down in line with the list. The
 * cards are built once, from the list as it is at construction, so card i edits entry i.
 */
#include "ui/advanced_animation/advanced_animation_screen.h"

#include "model/frame_timing_edit.h"
#include "platform/message_sink.h"
#include "ui/advanced_animation/advanced_animation_state.h"
#include "ui/advanced_animation/timing_timeline.h"
#include "ui/common/card_frame.h"
#include "ui/common/flow_layout.h"
#include "ui/common/focus_wheel_combo_box.h"
#include "ui/common/heading_label.h"
#include "ui/common/material_icon.h"
#include "ui/common/theme.h"
#include "ui/common/title_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrel {

namespace {

// How long, in milliseconds, the save (or failure) message stays on screen.
constexpr int kSavedMessageMs = 2000;
// Width and height, in pixels, of the square "F{frame}" tile on each frame card.
constexpr int kTileSide = 50;
// Colour of the info icon on the summary card.
const QColor kInfoBlue = QColor::fromRgba(0xFF1976D2);

} // namespace

AdvancedAnimationScreen::AdvancedAnimationScreen(AdvancedAnimationInputs inputs, Services services,
                                                 QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_services(services) {
    setObjectName(QStringLiteral("advancedAnimationScreen"));
    // The state is parented to the screen, so it is deleted with it. It is created before any card
    // because the timeline card and the frame cards read its list and duration texts while they
    // are built.
    m_state = new AdvancedAnimationState(m_inputs.existingTimings, m_inputs.frameIndices,
                                         m_inputs.onTimingsChanged, this);
    // Read once; the style sheet below is built from it only here.
    m_dark = isDarkPalette(palette());

    // The summary card and the frame tiles stay light, so their texts are black in the dark
    // theme.
    const QString lightText =
        m_dark ? QStringLiteral("#000000") : palette().color(QPalette::WindowText).name();
    // The rules are set on the whole screen and reach the nested frames through their object
    // names, so the summary card and every frame tile get the light background and the %1 text
    // colour without styling each widget.
    setStyleSheet(CardFrame::filledStyleRule(m_dark) +
                  QStringLiteral("QFrame#summaryCard { background: #E3F2FD; border: none; }"
                                 "QFrame#summaryCard QLabel { color: %1; }"
                                 "QLabel#frameTile { background: #BBDEFB; border: 1px solid "
                                 "#2196F3; border-radius: 4px; color: %1; }")
                      .arg(lightText));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // With a sequence the title shows its name after "Advanced: "; without one it falls back to
    // the generic title.
    const QString title = m_inputs.sequence ? QStringLiteral("Advanced: ") + m_inputs.sequence->name
                                            : QStringLiteral("Advanced Animation");
    m_titleBar = new TitleBar(title, services.assets, this);
    m_titleBar->setBackground(m_inputs.appBarColor);
    // The screen never closes itself; it only asks, and the code that pushed it does the closing.
    m_titleBar->addBackButton([this] { emit closeRequested(); });
    // Needs m_titleBar to exist already, since the actions are added to it.
    buildTitleActions();
    root->addWidget(m_titleBar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("timingScroll"));
    // The body follows the scroll area's width, and with the horizontal bar off, the cards are
    // sized to the visible width instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(buildSummaryCard());
    column->addWidget(buildTimelineCard());
    column->addWidget(buildFrameList());
    column->addWidget(buildQuickActions());
    column->addStretch(1);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // Connected after every card exists, so refresh never sees a half-built screen. The direct
    // call fills the three summary lines, which start empty.
    connect(m_state, &AdvancedAnimationState::changed, this, &AdvancedAnimationScreen::refresh);
    refresh();
}

void AdvancedAnimationScreen::buildTitleActions() {
    m_titleBar->addIconAction(QStringLiteral("save"), QStringLiteral("Save Settings"),
                              QStringLiteral("saveSettingsButton"), [this] { saveSettings(); });
    // The Settings and About actions are always shown; with no callback, a click on them does
    // nothing.
    m_titleBar->addSettingsAction([this] {
        if (m_inputs.onOpenSettings) {
            m_inputs.onOpenSettings();
        }
    });
    m_titleBar->addAboutAction([this] {
        if (m_inputs.onShowAbout) {
            m_inputs.onShowAbout();
        }
    });
}

QWidget* AdvancedAnimationScreen::buildSummaryCard() {
    auto* frame = new CardFrame(QStringLiteral("summaryCard"), CardFrame::Look::Filled, this);
    QVBoxLayout* column = frame->addColumn(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* icon = new QLabel(frame);
    icon->setPixmap(materialIconPixmap(QStringLiteral("info"), kInfoBlue, 24));
    top->addWidget(icon);
    top->addWidget(
        makeHeading(QStringLiteral("Frame Timing Editor"), HeadingSize::pixels(18), frame), 1);
    column->addLayout(top);
    // Three labels, one for each summary line; refresh fills them by position.
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(frame);
        line->setObjectName(QStringLiteral("summaryLine%1").arg(i));
        column->addWidget(line);
        m_summaryLines.push_back(line);
    }
    return frame;
}

QWidget* AdvancedAnimationScreen::buildTimelineCard() {
    auto* frame = new CardFrame(QStringLiteral("timelineCard"), CardFrame::Look::Filled, this);
    QVBoxLayout* column = frame->addColumn(8);
    column->addWidget(makeHeading(QStringLiteral("Timeline View"), HeadingSize::pixels(16), frame));
    m_timeline = new TimingTimeline(frame);
    // The timeline gets the same shared list the state edits in place, so after a change refresh
    // only has to repaint it.
    m_timeline->setTimings(m_state->timings());
    column->addWidget(m_timeline);
    return frame;
}

QWidget* AdvancedAnimationScreen::buildFrameList() {
    auto* frame = new CardFrame(QStringLiteral("frameListCard"), CardFrame::Look::Filled, this);
    QVBoxLayout* column = frame->addColumn(8);
    column->addWidget(makeHeading(QStringLiteral("Frame Timing"), HeadingSize::pixels(16), frame));
    // No state operation adds or removes entries, so the cards made here stay one per entry for
    // the screen's whole life.
    const auto& timings = *m_state->timings();
    for (size_t i = 0; i < timings.size(); ++i) {
        column->addWidget(buildFrameTimingControl(static_cast<int>(i), *timings[i]));
    }
    return frame;
}

// Each call appends its field and drop-down to m_cards, so a card's position there is the order it
// was built in, not the `index` it edits.
QWidget* AdvancedAnimationScreen::buildFrameTimingControl(int index, const FrameTiming& timing) {
    auto* frame = new CardFrame(QStringLiteral("frameTimingCard"), CardFrame::Look::Filled, this);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);

    // The tile shows the record's frame number, which need not equal its position in the list.
    auto* tile = new QLabel(QStringLiteral("F%1").arg(timing.frameIndex), frame);
    tile->setObjectName(QStringLiteral("frameTile"));
    tile->setFixedSize(kTileSide, kTileSide);
    tile->setAlignment(Qt::AlignCenter);
    QFont tileFont = tile->font();
    tileFont.setPixelSize(12);
    tileFont.setBold(true);
    tile->setFont(tileFont);
    row->addWidget(tile);

    Card controls;
    auto* durationColumn = new QVBoxLayout;
    durationColumn->setSpacing(4);
    durationColumn->addWidget(new QLabel(QStringLiteral("Duration (ms)"), frame));
    // Starts from the state's kept text rather than the number, so text that could not be read and
    // was kept is shown as typed.
    controls.duration = new QLineEdit(m_state->durationTexts().at(index), frame);
    controls.duration->setObjectName(QStringLiteral("durationField"));
    // textEdited fires only on typing, not on setText, so refresh writing the field does not loop
    // back into editDuration.
    connect(controls.duration, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { m_state->editDuration(index, text); });
    durationColumn->addWidget(controls.duration);
    row->addLayout(durationColumn, 1);

    auto* easingColumn = new QVBoxLayout;
    easingColumn->setSpacing(4);
    easingColumn->addWidget(new QLabel(QStringLiteral("Easing"), frame));
    // No item is chosen here; refresh picks the entry's easing, or shows an unknown name as a
    // placeholder.
    controls.easing = new FocusWheelComboBox(frame);
    controls.easing->setObjectName(QStringLiteral("easingBox"));
    controls.easing->addItems(easingTypes());
    // activated fires only on a user's choice. The items came from easingTypes() in the same
    // order, so the position maps back to the name; an out-of-range position gives an empty name,
    // which chooseEasing ignores.
    connect(controls.easing, &QComboBox::activated, this, [this, index](int choice) {
        m_state->chooseEasing(index, easingTypes().value(choice));
    });
    easingColumn->addWidget(controls.easing);
    row->addLayout(easingColumn, 1);
    m_cards.push_back(controls);
    return frame;
}

QWidget* AdvancedAnimationScreen::buildQuickActions() {
    auto* frame = new CardFrame(QStringLiteral("quickActionsCard"), CardFrame::Look::Filled, this);
    QVBoxLayout* column = frame->addColumn(8);
    column->addWidget(makeHeading(QStringLiteral("Quick Actions"), HeadingSize::pixels(16), frame));
    auto* buttons = new QWidget(frame);
    auto* flow = new FlowLayout(buttons, 8);
    const QColor text = palette().color(QPalette::ButtonText);
    // Each button calls a state slot directly; the state then emits changed, which refreshes this
    // screen. The lambda captures locals by reference and is used only inside this function.
    const auto action = [&](const QString& icon, const QString& label, const QString& name,
                            void (AdvancedAnimationState::*op)()) {
        auto* button = new QPushButton(materialIcon(icon, text, 18), label, buttons);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, m_state, op);
        flow->addWidget(button);
    };
    action(QStringLiteral("refresh"), QStringLiteral("Reset All to 100ms"),
           QStringLiteral("resetAllButton"), &AdvancedAnimationState::resetAllDurations);
    action(QStringLiteral("equalizer"), QStringLiteral("Equalize All"),
           QStringLiteral("equalizeAllButton"), &AdvancedAnimationState::equalizeAll);
    action(QStringLiteral("timeline"), QStringLiteral("Set All Linear"),
           QStringLiteral("setAllLinearButton"), &AdvancedAnimationState::setAllLinear);
    column->addWidget(buttons);
    return frame;
}

void AdvancedAnimationScreen::saveSettings() {
    // Hands the current list to the owner once more, so the saver sees the latest records even if
    // nothing was edited since the last hand-off.
    m_state->notify();
    // With no saver given, a default Status is what decides the message below.
    const Status saved = m_inputs.onSaveTimings ? m_inputs.onSaveTimings() : Status();
    // With no message sink the save still happens, but nothing is shown.
    if (m_services.messages != nullptr) {
        Message m;
        m.text = saved ? QStringLiteral("Animation timing settings saved")
                       : QStringLiteral("Could not save the animation timings: ") + saved.error();
        m.durationMs = kSavedMessageMs;
        m_services.messages->show(m);
    }
}

// Brings every widget in line with the state; called once at construction and after each change.
void AdvancedAnimationScreen::refresh() {
    const QStringList lines = m_state->summaryLines();
    for (size_t i = 0; i < m_summaryLines.size(); ++i) {
        // value() gives an empty string for a line the state did not produce, so a short list
        // blanks the extra labels instead of reading past the end.
        m_summaryLines[i]->setText(lines.value(static_cast<qsizetype>(i)));
    }
    m_timeline->update();
    const auto& timings = *m_state->timings();
    // Stops at the shorter of the cards and the list, so a card built outside the constructor
    // cannot index past the list.
    for (size_t i = 0; i < m_cards.size() && i < timings.size(); ++i) {
        const Card& c = m_cards[i];
        // A field keeps what is typed in it; only a quick action replaces its text.
        const QString& text = m_state->durationTexts().at(static_cast<qsizetype>(i));
        // Writing is skipped when the text already matches, because setText moves the cursor to
        // the end and clears the field's undo history while the user is typing.
        if (c.duration->text() != text) {
            c.duration->setText(text);
        }
        // Keeps the drop-down's change signals quiet while refresh moves its selection.
        const QSignalBlocker block(c.easing);
        // indexOf gives -1 for a stored name that easingTypes() does not offer;
        // setCurrentIndex(-1) then leaves nothing selected.
        const int choice = static_cast<int>(easingTypes().indexOf(timings[i]->easingType));
        c.easing->setCurrentIndex(choice);
        // A name that is not offered (from an old record) is shown, not chosen.
        c.easing->setPlaceholderText(choice < 0 ? timings[i]->easingType : QString());
    }
}

} // namespace tavrel
