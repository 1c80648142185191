/*
 * Builds the frame sequence screen's animation preview card: a header with an Advanced button and
 * a sequence menu, an info bar naming what is previewed, the AnimationPreview widget, and an FPS
 * slider with timing lines and a frame-timing checkbox. All data comes from
 * FrameSequenceScreenState, and user actions go back to it; the card shows new values only when
 * refresh is called, which the constructor does once. Signal blockers in refresh keep its own
 * writes from echoing back into the state. The menu is rebuilt only when the sequences or the
 * active id differ from the ones it was built from.
 */
#include "ui/frame_sequence/animation_card.h"

#include "base/rounding.h"
#include "model/preview_texts.h"
#include "ui/common/animation_preview.h"
#include "ui/common/focus_wheel_slider.h"
#include "ui/common/material_icon.h"
#include "ui/frame_sequence/frame_sequence_screen_state.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace tavrel {

namespace {
// The card's accents are these fixed blue and green shades, whichever swatch the theme uses.
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
// The slider's range; a preview rate outside it is clamped on the slider, while the number beside
// it shows the rate itself.
constexpr int kMinFps = 1;
constexpr int kMaxFps = 30;

/// A label in the given point size, bold or not.
QLabel* sizedLabel(const QString& text, int pointSize, bool bold, QWidget* parent) {
    // The font is taken from the label so that only size and weight change.
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

/// A name as menu and button text, where "&" would otherwise mark a shortcut letter.
QString plainMenuText(QString name) {
    // E.g. "Run & Jump" becomes "Run && Jump", which shows a single ampersand.
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
// A menu entry's icon, white while the entry is highlighted so that it shows on the
// highlight's colour.
QIcon menuIcon(const QString& name, const QColor& color) {
    QIcon icon = materialIcon(name, color, 18);
    // QIcon uses the Active mode for the highlighted entry, so the icon turns white there.
    icon.addPixmap(materialIconPixmap(name, Qt::white, 18), QIcon::Active);
    return icon;
}

} // namespace

AnimationCard::AnimationCard(FrameSequenceScreenState& state, QWidget* parent)
    : CardFrame(QStringLiteral("animationCard"), Look::Outlined, parent), m_state(state) {
    auto* column = addColumn(12);
    QHBoxLayout* header =
        addHeaderRow(column, QStringLiteral("Animation Preview"), HeadingSize::points(18));
    m_advanced = new QPushButton(materialIcon(QStringLiteral("tune"), kBlue, 18),
                                 QStringLiteral("Advanced"), this);
    m_advanced->setObjectName(QStringLiteral("advancedButton"));
    // The state's check decides whether the editor is asked for; when it answers false no signal
    // is sent.
    connect(m_advanced, &QPushButton::clicked, this, [this]() {
        if (m_state.checkAdvancedAnimation()) {
            emit timingEditorRequested();
        }
    });
    header->addWidget(m_advanced);

    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("sequenceMenuButton"));
    m_menuButton->setToolTip(QStringLiteral("Select Sequence"));
    // The text beside the icon is the active sequence's name, set in refresh.
    m_menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_menuButton->setIcon(materialIcon(QStringLiteral("swap_horiz"), kBlue, 16));
    // Any press opens the menu at once.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    QFont menuFont = m_menuButton->font();
    menuFont.setPointSize(12);
    menuFont.setBold(true);
    m_menuButton->setFont(menuFont);
    // Fixed light colours with black text, the same in both themes.
    m_menuButton->setStyleSheet(
        QStringLiteral("QToolButton { background: #E3F2FD; color: black; border: 1px solid #2196F3;"
                       " border-radius: 16px; padding: 4px 12px; }"
                       "QToolButton::menu-indicator { subcontrol-position: right center; }"));
    // Parented to the button, so it is deleted with it.
    m_menu = new QMenu(m_menuButton);
    m_menu->setObjectName(QStringLiteral("sequenceMenu"));
    // A divider that shows in both themes between "All Frames" and the sequences.
    m_menu->setStyleSheet(QStringLiteral("QMenu::separator { height: 1px; margin: 4px 8px; "
                                         "background: rgba(128, 128, 128, 150); }"));
    m_menuButton->setMenu(m_menu);
    // The active sequence's entry is the current choice as the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, [this]() {
        // Null while "All Frames" is active, since that entry is never stored.
        if (m_activeAction != nullptr) {
            m_menu->setActiveAction(m_activeAction);
        }
    });
    header->addWidget(m_menuButton);

    m_infoBar = new QFrame(this);
    m_infoBar->setObjectName(QStringLiteral("previewInfoBar"));
    auto* infoRow = new QHBoxLayout(m_infoBar);
    infoRow->setContentsMargins(10, 6, 10, 6);
    m_infoIcon = new QLabel(m_infoBar);
    infoRow->addWidget(m_infoIcon);
    // Plain text, so a sequence name is never read as rich text.
    m_infoText = sizedLabel(QString(), 12, true, m_infoBar);
    m_infoText->setObjectName(QStringLiteral("previewInfoText"));
    m_infoText->setTextFormat(Qt::PlainText);
    infoRow->addWidget(m_infoText, 1);
    // Hidden while all frames are previewed.
    m_infoCount = sizedLabel(QString(), 11, false, m_infoBar);
    m_infoCount->setObjectName(QStringLiteral("previewInfoCount"));
    infoRow->addWidget(m_infoCount);
    column->addWidget(m_infoBar);

    auto* row = new QHBoxLayout;
    row->setSpacing(32);
    const auto& in = m_state.inputs();
    // Built from the current state; refresh later replaces its inputs through setInputs.
    m_preview = new AnimationPreview(in.image, m_state.previewList(), m_state.previewFps(), this);
    m_preview->setClock(m_state.clock());
    row->addWidget(m_preview, 0, Qt::AlignTop);

    auto* speed = new QVBoxLayout;
    speed->setSpacing(6);
    auto* speedHeading = new QLabel(QStringLiteral("Animation Speed (FPS):"), this);
    QFont medium = speedHeading->font();
    medium.setWeight(QFont::Medium);
    speedHeading->setFont(medium);
    speed->addWidget(speedHeading);
    auto* sliderRow = new QHBoxLayout;
    m_slider = new FocusWheelSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("speedSlider"));
    // Single and page steps of 1, so keys and groove clicks move one frame per second at a time.
    m_slider->setRange(kMinFps, kMaxFps);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    sliderRow->addWidget(m_slider, 1);
    m_sliderValue = new QLabel(this);
    m_sliderValue->setObjectName(QStringLiteral("speedSliderValue"));
    m_sliderValue->setMinimumWidth(24);
    sliderRow->addWidget(m_sliderValue);
    speed->addLayout(sliderRow);
    // A drag moves the preview at once; the sprite sheet tester takes the rate when it is released.
    // Keys and clicks on the groove are a drag and a release in one.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // isSliderDown is true only while the handle is held.
        if (m_slider->isSliderDown()) {
            m_state.dragFps(value);
        } else {
            m_state.releaseFps(value);
        }
    });
    // The release hands over the final value even when the last drag step already sent it.
    connect(m_slider, &QSlider::sliderReleased, this,
            [this]() { m_state.releaseFps(m_slider->value()); });
    m_current = sizedLabel(QString(), 12, false, this);
    m_current->setObjectName(QStringLiteral("currentFpsLine"));
    m_duration = sizedLabel(QString(), 12, false, this);
    m_duration->setObjectName(QStringLiteral("frameDurationLine"));
    m_total = sizedLabel(QString(), 12, false, this);
    m_total->setObjectName(QStringLiteral("totalTimeLine"));
    speed->addWidget(m_current);
    speed->addWidget(m_duration);
    speed->addWidget(m_total);
    m_useTimings = new QCheckBox(QStringLiteral("Use frame timings"), this);
    m_useTimings->setObjectName(QStringLiteral("useFrameTimings"));
    m_useTimings->setToolTip(
        QStringLiteral("Play each frame for the time set in the frame timing editor, in the "
                       "preview and in the exported animation"));
    // clicked fires only on user action, not on the setChecked calls in refresh.
    connect(m_useTimings, &QCheckBox::clicked, this,
            [this](bool on) { m_state.setUseFrameTimings(on); });
    speed->addWidget(m_useTimings);
    speed->addStretch(1);
    row->addLayout(speed, 1);
    column->addLayout(row);
    // Fills every label, the menu and the preview from the state.
    refresh();
}

QString AnimationCard::infoText() const {
    return m_infoText->text();
}

QString AnimationCard::infoCountText() const {
    // A hidden count reads as empty, so a count left from an earlier sequence never shows.
    return m_infoCount->isHidden() ? QString() : m_infoCount->text();
}

void AnimationCard::refresh() {
    const auto& in = m_state.inputs();
    // The sequence menu is shown only when there are sequences.
    m_menuButton->setVisible(!in.sequences.empty());
    m_menuButton->setText(in.activeSequence ? plainMenuText(in.activeSequence->name)
                                            : QStringLiteral("All Frames"));
    std::optional<QString> activeId;
    if (in.activeSequence) {
        activeId = in.activeSequence->id;
    }
    // Rebuilds on the first call, a changed list or a changed active id; otherwise the existing
    // entries stay.
    if (!m_menuBuilt || in.sequences != m_menuSequences || activeId != m_menuActiveId) {
        m_menuSequences = in.sequences;
        m_menuActiveId = activeId;
        rebuildMenu();
    }
    refreshInfoBar();

    // Computed once and reused for the preview and, when the rates match, for the timing lines.
    const std::vector<double> durations = m_state.previewDurationsMs();
    m_preview->setInputs(in.image, m_state.previewList(), m_state.previewFps(), durations);
    m_preview->setSmoothScaling(in.smoothPreview);
    {
        // The blocker keeps setChecked from emitting signals while the box is synced to the state.
        const QSignalBlocker block(m_useTimings);
        m_useTimings->setChecked(in.useFrameTimings);
    }

    const double previewFps = m_state.previewFps();
    {
        const QSignalBlocker block(m_slider);
        // While the handle is held, the slider keeps the user's position instead of being moved
        // under the pointer.
        if (!m_slider->isSliderDown()) {
            // The rate is clamped, then truncated; e.g. 12.7 gives 12, 45 gives 30 and 0.5 gives
            // 1.
            m_slider->setValue(
                static_cast<int>(std::clamp(previewFps, double(kMinFps), double(kMaxFps))));
        }
    }
    // The number beside the slider is the unclamped rate, so 45 shows 45 while the handle sits at
    // 30.
    m_sliderValue->setText(QString::number(truncToInt(previewFps)));
    m_current->setText(currentFpsLine(previewFps));
    const auto cells = static_cast<std::int64_t>(m_state.previewList()->size());
    // The total line is shown only while a sequence is active.
    m_total->setVisible(in.activeSequence.has_value());
    if (in.useFrameTimings) {
        // The timings at the sprite sheet tester's rate, for the cells without one.
        const std::vector<double> atRate =
            in.fps == m_state.previewFps() ? durations : m_state.previewDurationsMsAt(in.fps);
        // The duration and total lines use in.fps, not the preview's rate shown by the current
        // line.
        m_duration->setText(timedFrameDurationLine(atRate));
        m_total->setText(timedTotalAnimationLine(atRate));
    } else {
        // Without timings every cell lasts one frame at in.fps, and the total covers the preview
        // list's cell count.
        m_duration->setText(frameDurationLine(in.fps));
        m_total->setText(totalAnimationLine(cells, in.fps));
    }
}

void AnimationCard::refreshInfoBar() {
    const auto& in = m_state.inputs();
    if (in.activeSequence) {
        // An active sequence gets a green bar with a play icon and its frame count; all frames get
        // a blue bar with an info icon and no count.
        m_infoBar->setStyleSheet(QStringLiteral("#previewInfoBar { background: #E8F5E9; border: "
                                                "1px solid #4CAF50; border-radius: 4px; }"
                                                "#previewInfoBar QLabel { color: black; }"));
        m_infoIcon->setPixmap(materialIconPixmap(QStringLiteral("play_arrow"), kGreen, 18));
        m_infoText->setText(QStringLiteral("Previewing: ") + in.activeSequence->name);
        // The count is the preview list's size.
        m_infoCount->setText(QStringLiteral("%1 frames").arg(m_state.previewList()->size()));
        m_infoCount->show();
    } else {
        m_infoBar->setStyleSheet(QStringLiteral("#previewInfoBar { background: #E3F2FD; border: "
                                                "1px solid #2196F3; border-radius: 4px; }"
                                                "#previewInfoBar QLabel { color: black; }"));
        m_infoIcon->setPixmap(materialIconPixmap(QStringLiteral("info"), kBlue, 18));
        m_infoText->setText(QStringLiteral("All Frames Preview"));
        m_infoCount->hide();
    }
}

void AnimationCard::rebuildMenu() {
    // Marked built first, so later refreshes compare against the copies stored just before.
    m_menuBuilt = true;
    // The entry whose choice led here may still be delivering its signal.
    for (QAction* old : m_menu->actions()) {
        m_menu->removeAction(old);
        // deleteLater defers the deletion until control returns to the event loop.
        old->deleteLater();
    }
    // Cleared before the entries are re-added, so aboutToShow never selects a removed action.
    m_activeAction = nullptr;
    QAction* all =
        m_menu->addAction(menuIcon(QStringLiteral("grid_on"), kBlue), QStringLiteral("All Frames"));
    // nullopt chooses all frames.
    connect(all, &QAction::triggered, this, [this]() { m_state.chooseFromMenu(std::nullopt); });
    m_menu->addSeparator();
    for (const FrameSequence& sequence : m_menuSequences) {
        // The active sequence gets a green check icon and becomes the entry selected as the menu
        // opens.
        const bool active = m_state.isActive(sequence);
        QAction* action = m_menu->addAction(active ? menuIcon(QStringLiteral("check"), kGreen)
                                                   : menuIcon(QStringLiteral("animation"), kBlue),
                                            plainMenuText(sequence.name));
        if (active) {
            m_activeAction = action;
        }
        connect(action, &QAction::triggered, this,
                [this, sequence]() { m_state.chooseFromMenu(sequence); });
    }
}

} // namespace tavrel
