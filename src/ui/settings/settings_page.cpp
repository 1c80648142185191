/*
 * Builds the settings page as a title bar above a scrolling column of section cards, and keeps
 * every control in step with SettingsPageState. Edits go one way. Each radio button, check box,
 * switch, colour button and combo box calls a setter on the state. The state's changed signal runs
 * refresh, which reads every value back and sets the widgets, blocking their signals where it
 * checks them so the update never calls the setters again. The build functions must run before
 * refresh, because refresh dereferences the groups, check boxes, rows and combo box they create.
 */
#include "ui/settings/settings_page.h"

#include "model/export_formats.h"
#include "model/sprite_sheet_tester_settings.h"
#include "ui/common/card_frame.h"
#include "ui/common/contrast.h"
#include "ui/common/flow_layout.h"
#include "ui/common/focus_wheel_combo_box.h"
#include "ui/common/heading_label.h"
#include "ui/common/material_icon.h"
#include "ui/common/outside_click_closer.h"
#include "ui/common/switch_button.h"
#include "ui/common/theme.h"
#include "ui/common/title_bar.h"
#include "ui/settings/how_to_use_dialog.h"
#include "ui/settings/setting_row.h"
#include "ui/settings/settings_page_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace tavrel {

namespace {

constexpr int kSectionTitlePx = 20;
constexpr int kGreyLinePx = 14;
// An ARGB value, read through QColor::fromRgba, used as the border of each colour choice that is
// not selected.
constexpr std::uint32_t kUnselectedBorder = 0xFF9E9E9E;

struct ThemeChoice {
    ThemeMode mode;
    const char* label;
};
// The theme radio buttons in display order. Each button's id in its group is the integer value of
// its ThemeMode, so refresh can check the right button by casting the stored mode.
constexpr ThemeChoice kThemes[] = {
    {ThemeMode::Light, "Light"},
    {ThemeMode::Dark, "Dark"},
    {ThemeMode::System, "System"},
};

// Only the pixel size is changed from the inherited font. Word wrap lets long grey lines break
// inside the fixed-width scroll area.
QLabel* sizedLabel(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

SettingsPage::SettingsPage(Services services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("settingsPage"));
    // Parented to the page, so the state is deleted with it.
    m_state = new SettingsPageState(services.preferences, this);
    // Read once here. Both the stylesheet below and styleColorOption use this value.
    m_dark = isDarkPalette(palette());

    // Used for the grey lines, the subtitles and the ring of each unchecked radio button.
    const QString grey = m_dark ? QStringLiteral("#BDBDBD") : QStringLiteral("#616161");
    // Radio rings drawn here, so that they stand out on the dark cards as well.
    const QString accent = palette().color(QPalette::Highlight).name();
    // The checked indicator is a radial gradient, solid in the accent out to 55% of the radius and
    // clear beyond 65%, which draws a dot inside the accent ring; arg fills in %1 with the grey
    // and %2 with the accent.
    setStyleSheet(
        CardFrame::filledStyleRule(m_dark) +
        QStringLiteral("QLabel#greyLine, QLabel#settingRowSubtitle { color: %1; }"
                       "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px; "
                       "border: 2px solid %1; background: transparent; }"
                       "QRadioButton::indicator:checked { border-color: %2; background: "
                       "qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 %2, "
                       "stop:0.55 %2, stop:0.65 transparent); }")
            .arg(grey, accent));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_titleBar = new TitleBar(QStringLiteral("Settings"), services.assets, this);
    // The page never closes itself; the back arrow only emits closeRequested.
    m_titleBar->addBackButton([this] { emit closeRequested(); });
    root->addWidget(m_titleBar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    // A resizable widget keeps the body as wide as the viewport. With the horizontal bar off,
    // wrapped labels break lines instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildBody());
    root->addWidget(scroll, 1);

    connect(m_state, &SettingsPageState::changed, this, &SettingsPage::refresh);
    connect(m_state, &SettingsPageState::autoSaveSwitched, this, &SettingsPage::autoSaveSwitched);
    // refresh first puts every control in step with the state as it stands. loadPreferences comes
    // after the connections exist, so any changed signal it emits reaches refresh.
    refresh();
    m_state->loadPreferences();
}

QWidget* SettingsPage::buildBody() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(24);
    column->addWidget(buildThemeSection());
    column->addWidget(buildColorSection());
    column->addWidget(buildLanguageSection());
    column->addWidget(buildGifSection());
    column->addWidget(buildAutoDetectSection());
    column->addWidget(buildAutoSaveSection());
    column->addWidget(buildInstructionsSection());
    // The stretch keeps the sections at the top when they are shorter than the viewport.
    column->addStretch(1);
    return body;
}

namespace {

/// A section: its title, an optional grey line, and the card the caller fills.
QFrame* section(QWidget* parent, QVBoxLayout* column, const QString& title,
                const QString& greyLine = {}) {
    // Adds the heading, the optional grey line and the card to the caller's column, in that order.
    // The card is returned empty so the caller picks its layout, either cardColumn or a
    // FlowLayout.
    auto* heading = makeHeading(title, HeadingSize::pixels(kSectionTitlePx), parent);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    if (!greyLine.isEmpty()) {
        auto* line = sizedLabel(greyLine, kGreyLinePx, parent);
        line->setObjectName(QStringLiteral("greyLine"));
        column->addWidget(line);
    }
    column->addSpacing(4);
    auto* card = new CardFrame(QStringLiteral("settingsCard"), CardFrame::Look::Filled, parent);
    column->addWidget(card);
    return card;
}

// The box is created without a parent and gets one when buildBody adds it to its column. Its
// layout is handed back through the reference parameter.
QWidget* sectionBox(QVBoxLayout*& column) {
    auto* box = new QWidget;
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return box;
}

QVBoxLayout* cardColumn(QFrame* card) {
    // No spacing between rows, because each SettingRow carries its own margins.
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(4, 8, 4, 8);
    rows->setSpacing(0);
    return rows;
}

SettingRow* radioRow(QButtonGroup* group, int id, const QString& name, const QString& title,
                     const QString& subtitle, QWidget* parent) {
    auto* button = new QRadioButton;
    button->setObjectName(name);
    // This id is what idToggled reports and what refresh passes to button() to check it.
    group->addButton(button, id);
    // The button is created without a parent; SettingRow takes ownership of it.
    return new SettingRow(button, SettingRow::Place::Leading, title, subtitle, parent);
}

} // namespace

QWidget* SettingsPage::buildThemeSection() {
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(column);
    QFrame* card = section(box, column, QStringLiteral("Theme"));
    auto* rows = cardColumn(card);
    m_themeGroup = new QButtonGroup(this);
    for (const auto& choice : kThemes) {
        const QString label = QString::fromLatin1(choice.label);
        rows->addWidget(radioRow(m_themeGroup, static_cast<int>(choice.mode),
                                 QStringLiteral("themeOption_") + label, label, {}, card));
    }
    // idToggled fires for the button turned off as well as the one turned on. Only the checked one
    // reaches the state, so each change of choice sets the mode once.
    connect(m_themeGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            m_state->setThemeMode(static_cast<ThemeMode>(id));
        }
    });
    return box;
}

QWidget* SettingsPage::buildColorSection() {
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(column);
    QFrame* card = section(box, column, QStringLiteral("Color Theme"));
    auto* flow = new FlowLayout(card, 12);
    flow->setContentsMargins(16, 16, 16, 16);
    for (const auto& choice : SettingsPageState::colorChoices()) {
        // buildColorOption also records each button in m_colorOptions under its ARGB value, which
        // refresh walks to restyle.
        flow->addWidget(buildColorOption(choice.argb, choice.label));
    }
    return box;
}

QPushButton* SettingsPage::buildColorOption(std::uint32_t argb, const QString& label) {
    auto* option = new QPushButton(label);
    option->setObjectName(QStringLiteral("colorOption_") + label);
    option->setCursor(Qt::PointingHandCursor);
    option->setMinimumSize(96, 44);
    // argb is captured by value. The click only sets the state; the restyle happens later in
    // refresh.
    connect(option, &QPushButton::clicked, this, [this, argb] { m_state->setPrimaryColor(argb); });
    m_colorOptions[argb] = option;
    // Styling here also sets the "selected" property that refresh compares against. Later
    // refreshes therefore restyle only buttons whose selection changed.
    styleColorOption(option, argb, m_state->primaryColor() == argb);
    return option;
}

QColor SettingsPage::colorOptionText(std::uint32_t argb, bool dark) {
    // The name is in its own colour, made dark (or light) enough to read on its pale tint.
    const QColor color = QColor::fromRgba(argb);
    QColor faint = color;
    faint.setAlphaF(0.1f);
    const QColor card = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(Qt::white);
    // The background is the colour at 10% alpha blended over the card colour, which is 0x1E grey
    // when dark and white otherwise. readableOn then receives the colour and that blended
    // background.
    return readableOn(color, blendedOver(faint, card));
}

void SettingsPage::styleColorOption(QPushButton* option, std::uint32_t argb, bool selected) {
    const QColor color = QColor::fromRgba(argb);
    QColor faint = color;
    faint.setAlphaF(0.1f);
    // When selected, the button is solid in its colour with white bold text. Otherwise it gets a
    // 10% tint, written as #AARRGGBB so the alpha survives in the CSS, plus the fixed border and
    // the text colour from colorOptionText.
    const QString css =
        selected ? QStringLiteral("QPushButton { background: %1; border: 2px solid %1; "
                                  "border-radius: 8px; color: white; font-weight: bold; "
                                  "padding: 8px 16px; }")
                       .arg(color.name())
                 : QStringLiteral("QPushButton { background: %1; border: 1px solid %2; "
                                  "border-radius: 8px; color: %3; font-weight: normal; "
                                  "padding: 8px 16px; }")
                       .arg(faint.name(QColor::HexArgb), QColor::fromRgba(kUnselectedBorder).name(),
                            colorOptionText(argb, m_dark).name());
    option->setStyleSheet(css);
    // Records what was applied, for refresh's comparison.
    option->setProperty("selected", selected);
}

QWidget* SettingsPage::buildLanguageSection() {
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(column);
    QFrame* card = section(box, column, QStringLiteral("Export Language"),
                           QStringLiteral("Select the programming language for code export"));
    auto* rows = cardColumn(card);
    m_languageGroup = new QButtonGroup(this);
    const QStringList& languages = SettingsPageState::exportLanguages();
    for (int i = 0; i < languages.size(); ++i) {
        // Ids are indices into exportLanguages(). refresh maps the stored language back with
        // indexOf, so an unknown language gives -1 and no button.
        rows->addWidget(radioRow(m_languageGroup, i,
                                 QStringLiteral("languageOption_") + languages[i], languages[i], {},
                                 card));
    }
    connect(m_languageGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            m_state->setExportLanguage(SettingsPageState::exportLanguages().at(id));
        }
    });
    return box;
}

QWidget* SettingsPage::buildGifSection() {
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(column);
    QFrame* card = section(box, column, QStringLiteral("GIF Export Settings"),
                           QStringLiteral("Configure how animations are exported"));
    auto* rows = cardColumn(card);
    auto* formatLabel = new QLabel(QStringLiteral("Export Format:"), card);
    QFont bold = formatLabel->font();
    bold.setBold(true);
    formatLabel->setFont(bold);
    formatLabel->setContentsMargins(12, 4, 12, 4);
    rows->addWidget(formatLabel);

    m_formatGroup = new QButtonGroup(this);
    const std::vector<ExportFormat>& formats = exportFormats();
    // Ids are indices into exportFormats(), the same list refresh scans to find the stored format.
    for (int i = 0; i < static_cast<int>(formats.size()); ++i) {
        const ExportFormat& f = formats[static_cast<size_t>(i)];
        SettingRow* row = radioRow(m_formatGroup, i, QStringLiteral("formatOption_") + f.value,
                                   f.title, f.subtitle, card);
        if (f.value == QLatin1String("gif")) {
            // Kept so that refresh can rewrite this title whenever the looped setting changes.
            m_gifFormatTitle = row->titleLabel();
        }
        rows->addWidget(row);
    }
    connect(m_formatGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            // Maps the id back to the format's value string, which the state stores.
            m_state->setGifExportFormat(exportFormats()[static_cast<size_t>(id)].value);
        }
    });

    // The GIF options, shown only while GIF is the format; Looped alone also while the format
    // is Godot SpriteFrames, whose animations loop as it says.
    m_gifOptions = new QWidget(card);
    m_gifOptions->setObjectName(QStringLiteral("gifOptions"));
    auto* options = new QVBoxLayout(m_gifOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(0);
    auto* divider = new QFrame(m_gifOptions);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    options->addWidget(divider);
    // Each check box calls its state setter through the member pointer, and sits in a trailing
    // SettingRow inside m_gifOptions. The check box is returned so refresh can set it, and its
    // parentWidget is that row, which refresh hides or shows.
    const auto checkRow = [this, options](const QString& name, const QString& title,
                                          const QString& subtitle,
                                          void (SettingsPageState::*set)(bool)) {
        auto* check = new QCheckBox;
        check->setObjectName(name);
        // clicked comes only from the user, never from setChecked, so refresh's updates are not
        // echoed back to the state.
        connect(check, &QCheckBox::clicked, this, [this, set](bool on) { (m_state->*set)(on); });
        options->addWidget(
            new SettingRow(check, SettingRow::Place::Trailing, title, subtitle, m_gifOptions));
        return check;
    };
    m_looped = checkRow(QStringLiteral("gifLooped"), QStringLiteral("Looped"),
                        QStringLiteral("Animation repeats continuously"),
                        &SettingsPageState::setGifLooped);
    m_pixelScaling =
        checkRow(QStringLiteral("gifCorrectPixelScaling"), QStringLiteral("Correct Pixel Scaling"),
                 QStringLiteral("Maintain pixel-perfect scaling"),
                 &SettingsPageState::setGifCorrectPixelScaling);
    m_noBlur = checkRow(QStringLiteral("gifNoBlur"), QStringLiteral("No Blur"),
                        QStringLiteral("Preserve sharp edges"), &SettingsPageState::setGifNoBlur);
    m_transparent = checkRow(QStringLiteral("gifTransparentBackground"),
                             QStringLiteral("Transparent background"),
                             QStringLiteral("Pixels less than half opaque stay see-through"),
                             &SettingsPageState::setGifTransparentBackground);
    // The enlargement, for pixel art posted on the web.
    auto* scaleRow = new QWidget(m_gifOptions);
    // Built by hand rather than as a SettingRow, which takes only a QAbstractButton. The same
    // margins and object names give it the stylesheet's title and subtitle rules.
    m_gifScaleRow = scaleRow;
    auto* scaleLayout = new QHBoxLayout(scaleRow);
    scaleLayout->setContentsMargins(12, 6, 12, 6);
    scaleLayout->setSpacing(12);
    auto* scaleTexts = new QVBoxLayout;
    scaleTexts->setSpacing(2);
    auto* scaleTitle = new QLabel(QStringLiteral("Scale"), scaleRow);
    scaleTitle->setObjectName(QStringLiteral("settingRowTitle"));
    auto* scaleSubtitle =
        new QLabel(QStringLiteral("Enlarge every frame; whole factors only with Correct Pixel "
                                  "Scaling"),
                   scaleRow);
    scaleSubtitle->setObjectName(QStringLiteral("settingRowSubtitle"));
    scaleSubtitle->setWordWrap(true);
    scaleTexts->addWidget(scaleTitle);
    scaleTexts->addWidget(scaleSubtitle);
    scaleLayout->addLayout(scaleTexts, 1);
    m_scale = new FocusWheelComboBox(scaleRow);
    m_scale->setObjectName(QStringLiteral("gifScale"));
    scaleTitle->setBuddy(m_scale);
    // activated comes only from a user choice, not from refresh's setCurrentIndex. Each item's
    // data holds its percent as a qlonglong.
    connect(m_scale, &QComboBox::activated, this, [this](int index) {
        m_state->setGifScalePercent(m_scale->itemData(index).toLongLong());
    });
    scaleLayout->addWidget(m_scale, 0, Qt::AlignVCenter);
    options->addWidget(scaleRow);
    rows->addWidget(m_gifOptions);
    return box;
}

QWidget* SettingsPage::buildAutoDetectSection() {
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(column);
    QFrame* card = section(box, column, QStringLiteral("Auto-Detect Grid"),
                           QStringLiteral("Automatically detect grid layout when loading images"));
    auto* rows = cardColumn(card);
    auto* toggle = new SwitchButton;
    toggle->setObjectName(QStringLiteral("autoDetectSwitch"));
    // The switch's clicked state goes straight to the state's setter.
    connect(toggle, &SwitchButton::clicked, m_state, &SettingsPageState::setAutoDetectEnabled);
    rows->addWidget(new SettingRow(
        toggle, SettingRow::Place::Trailing, QStringLiteral("Enable Auto-Detect Grid"),
        QStringLiteral("Automatically detect grid dimensions on image load"), card));
    m_autoDetect = toggle;
    return box;
}

QWidget* SettingsPage::buildAutoSaveSection() {
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(column);
    QFrame* card = section(box, column, QStringLiteral("Auto-Save"),
                           QStringLiteral("Automatically save your work every 30 seconds"));
    auto* rows = cardColumn(card);
    auto* toggle = new SwitchButton;
    toggle->setObjectName(QStringLiteral("autoSaveSwitch"));
    // The state echoes this change through autoSaveSwitched, which the constructor forwards from
    // the page.
    connect(toggle, &SwitchButton::clicked, m_state, &SettingsPageState::setAutoSaveEnabled);
    rows->addWidget(
        new SettingRow(toggle, SettingRow::Place::Trailing, QStringLiteral("Enable Auto-Save"),
                       QStringLiteral("When disabled, use Save/Reload buttons in app bar"), card));
    m_autoSave = toggle;
    return box;
}

QWidget* SettingsPage::buildInstructionsSection() {
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(column);
    QFrame* card = section(box, column, QStringLiteral("Instructions"));
    auto* rows = cardColumn(card);
    auto* open = new QPushButton(card);
    open->setObjectName(QStringLiteral("viewInstructions"));
    open->setCursor(Qt::PointingHandCursor);
    open->setFlat(true);
    // Read once, so both icons take the palette's text colour at build time.
    const QColor text = palette().color(QPalette::WindowText);
    // The flat button holds its own layout with the icon, label and arrow, because QPushButton
    // cannot lay out this content by itself.
    auto* line = new QHBoxLayout(open);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    auto* help = new QLabel(open);
    help->setPixmap(materialIconPixmap(QStringLiteral("help_outline"), text, 22));
    line->addWidget(help);
    line->addWidget(new QLabel(QStringLiteral("View Instructions"), open), 1);
    auto* arrow = new QLabel(open);
    arrow->setPixmap(materialIconPixmap(QStringLiteral("arrow_forward_ios"), text, 14));
    line->addWidget(arrow);
    open->setMinimumHeight(44);
    open->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    connect(open, &QPushButton::clicked, this, &SettingsPage::showInstructionsDialog);
    rows->addWidget(open);
    return box;
}

void SettingsPage::showInstructionsDialog() {
    // Only one dialog exists at a time; a second request raises the open one.
    if (m_instructions != nullptr) {
        m_instructions->raise();
        return;
    }
    m_instructions = new HowToUseDialog(this);
    m_instructions->setAttribute(Qt::WA_DeleteOnClose);
    // WA_DeleteOnClose deletes the dialog when it closes. Clearing the pointer on destroyed lets
    // the next call build a new one.
    connect(m_instructions, &QObject::destroyed, this, [this] { m_instructions = nullptr; });
    OutsideClickCloser::openDismissible(m_instructions);
}

void SettingsPage::refresh() {
    const auto& s = *m_state;
    m_titleBar->setBackground(QColor::fromRgba(s.primaryColor()));

    // Blocking the group stops idToggled from sending the value back to the state. An exclusive
    // group will not let its checked button be unchecked, so exclusivity is dropped around the
    // uncheck. For example, a language missing from the list gives indexOf -1, button(-1) is null,
    // and the current choice is cleared.
    const auto check = [](QButtonGroup* group, int id) {
        const QSignalBlocker block(group);
        if (QAbstractButton* button = group->button(id)) {
            button->setChecked(true);
        } else if (QAbstractButton* current = group->checkedButton()) {
            // A stored value that is not offered selects nothing.
            group->setExclusive(false);
            current->setChecked(false);
            group->setExclusive(true);
        }
    };
    check(m_themeGroup, static_cast<int>(s.themeMode()));
    check(m_languageGroup,
          static_cast<int>(SettingsPageState::exportLanguages().indexOf(s.exportLanguage())));
    // Stays -1 when the stored format matches no entry, which clears the format choice. If several
    // entries match, the last one wins.
    int format = -1;
    const std::vector<ExportFormat>& formats = exportFormats();
    for (int i = 0; i < static_cast<int>(formats.size()); ++i) {
        if (s.gifExportFormat() == formats[static_cast<size_t>(i)].value) {
            format = i;
        }
    }
    check(m_formatGroup, format);

    // Restyles only the buttons whose "selected" property differs, normally the old choice and the
    // new one.
    for (const auto& [argb, option] : m_colorOptions) {
        const bool selected = argb == s.primaryColor();
        if (option->property("selected").toBool() != selected) {
            styleColorOption(option, argb, selected);
        }
    }

    const bool gif = s.gifExportFormat() == QLatin1String("gif");
    // With "godot_sprite_frames", the options box is shown but the loop below hides every row
    // except Looped, as well as the scale row.
    m_gifOptions->setVisible(gif || s.gifExportFormat() == QLatin1String("godot_sprite_frames"));
    for (QWidget* gifOnly : {m_pixelScaling->parentWidget(), m_noBlur->parentWidget(),
                             m_transparent->parentWidget(), m_gifScaleRow}) {
        gifOnly->setVisible(gif);
    }
    // The title is rebuilt from the first format entry and the looped flag, through the label
    // saved in buildGifSection.
    m_gifFormatTitle->setText(exportFormatTitle(formats.front(), s.gifLooped()));
    // Blocked so that setChecked emits nothing. update repaints the control, for controls that
    // draw themselves.
    const auto set = [](QAbstractButton* button, bool on) {
        const QSignalBlocker block(button);
        button->setChecked(on);
        button->update();
    };
    set(m_looped, s.gifLooped());
    set(m_pixelScaling, s.gifCorrectPixelScaling());
    set(m_noBlur, s.gifNoBlur());
    set(m_transparent, s.gifTransparentBackground());
    {
        const QSignalBlocker block(m_scale);
        // Rebuilt on every refresh, because the offered factors depend on Correct Pixel Scaling.
        // Blocking stops clear and addItem from signalling.
        m_scale->clear();
        for (const std::int64_t percent : gifScaleChoices(s.gifCorrectPixelScaling())) {
            m_scale->addItem(gifScaleLabel(percent), QVariant::fromValue<qlonglong>(percent));
        }
        // The factor the GIF is written at, so a half left from before shows rounded.
        const auto shown = static_cast<qlonglong>(
            gifScaleFactor(s.gifScalePercent(), s.gifCorrectPixelScaling()) * 100);
        // When the shown percent matches no item, findData gives -1 and std::max selects the first
        // item.
        m_scale->setCurrentIndex(std::max(0, m_scale->findData(shown)));
    }
    set(m_autoDetect, s.autoDetectEnabled());
    set(m_autoSave, s.autoSaveEnabled());
}

} // namespace tavrel
