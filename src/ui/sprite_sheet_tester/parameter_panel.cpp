/*
 * Builds the "Adjust Parameters" card and wires each control to SpriteSheetTesterScreenState,
 * which holds every value the card shows. The constructor builds the sections top to bottom and
 * connects the state's changed to refresh and historyRestored to refillAllFields. It then
 * refreshes once so the widgets match the state before any signal arrives. refresh is the single
 * path from state to widgets: enabled flags, grid warning, grid counts, scale section and the six
 * slider rows. Typed text is checked with acceptGridCountText or acceptSliderText, and rejected
 * text is replaced by the field's current value.
 */
#include "ui/sprite_sheet_tester/parameter_panel.h"

#include "model/grid_fit_warning.h"
#include "ui/common/material_icon.h"
#include "ui/sprite_sheet_tester/parameter_panel_slider.h"
#include "ui/sprite_sheet_tester/preset_sheet.h"
#include "ui/sprite_sheet_tester/save_preset_dialog.h"
#include "ui/sprite_sheet_tester/scale_section.h"
#include "ui/sprite_sheet_tester/slider_row.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace tavrel {

namespace {

const QColor kGrey = QColor::fromRgba(0xFF757575);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kOrange = QColor::fromRgba(0xFFFF9800);
const QColor kPurple = QColor::fromRgba(0xFF9C27B0);

// The six rows that refresh walks; each is also stored in m_sliderRows at its enum value.
constexpr std::array<SliderField, 6> kSliderFields = {
    SliderField::FrameWidth,   SliderField::FrameHeight,       SliderField::SheetOffsetX,
    SliderField::SheetOffsetY, SliderField::HorizontalSpacing, SliderField::VerticalSpacing};

// The enum's value is used directly as the index into the six-entry m_sliderRows, so every
// SliderField must be below 6.
std::size_t indexOf(SliderField field) {
    return static_cast<std::size_t>(field);
}

double fieldValue(const SpriteSheetTesterScreenState& state, SliderField field) {
    switch (field) {
    case SliderField::FrameWidth:
        return state.frameWidth();
    case SliderField::FrameHeight:
        return state.frameHeight();
    case SliderField::SheetOffsetX:
        return state.sheetOffsetX();
    case SliderField::SheetOffsetY:
        return state.sheetOffsetY();
    case SliderField::HorizontalSpacing:
        return state.horizontalSpacing();
    case SliderField::VerticalSpacing:
        return state.verticalSpacing();
    }
    // Reached only for a value outside the six enumerators, which the switch covers in full.
    return 0.0;
}

// No image gives nullopt, which the panel reads as no sheet: the save and detection buttons are
// off, there is no grid warning, and no image bound is passed to the ranges and count sliders.
std::optional<QSize> shownSize(const SpriteSheetTesterScreenState& state) {
    if (state.image().isNull()) {
        return std::nullopt;
    }
    return state.image().size();
}

/// The faded look of a disabled outlined button: clearly paler than an enabled one in
/// either theme.
struct DisabledInk {
    QColor border;
    QColor text;
};

DisabledInk disabledInk(const QPalette& palette) {
    // QColor lightness runs from 0 to 255; a window colour below 128 counts as a dark theme and
    // gets the darker faded pair.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    return dark ? DisabledInk{QColor(0x3A, 0x3A, 0x3A), QColor(0x61, 0x61, 0x61)}
                : DisabledInk{QColor(0xE0, 0xE0, 0xE0), QColor(0xBD, 0xBD, 0xBD)};
}

/// Colours an outlined button: text, icon and border take the colour; disabled, all three
/// fade.
void paintOutlined(QPushButton* button, const QString& icon, const QColor& ink,
                   const QPalette& theme) {
    const DisabledInk faded = disabledInk(theme);
    QIcon picture = materialIcon(icon, ink, 18);
    // A Disabled-mode pixmap makes a disabled button show the faded icon instead of Qt's own
    // greyed version of the coloured one.
    picture.addPixmap(materialIconPixmap(icon, faded.text, 18), QIcon::Disabled);
    button->setIcon(picture);
    // %1 appears twice so the border and the text share the ink; %2 and %3 are the faded border
    // and text for the disabled state.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; padding: 6px; "
                       "color: %1; background: transparent; }"
                       "QPushButton:disabled { border-color: %2; color: %3; }")
            .arg(ink.name(), faded.border.name(), faded.text.name()));
}

QFrame* divider(QWidget* parent) {
    // Drawn by the theme's style sheet in its quiet border colour.
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    // NoFrame leaves the drawing to the style sheet, which finds the line by the name set above;
    // the fixed height keeps it 1 px tall.
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    return line;
}

const QString kAutoDetectOffTip =
    QStringLiteral("Grid auto-detection is switched off. Switch on \"Enable Auto-Detect Grid\" "
                   "in Settings to use it.");

} // namespace

ParameterPanel::ParameterPanel(SpriteSheetTesterScreenState& state, QWidget* parent)
    : CardFrame(QStringLiteral("parameterPanel"), Look::Panel, parent), m_state(state) {
    // Widgets are added in on-screen order, top to bottom; the final stretch keeps them packed at
    // the top.
    QVBoxLayout* column = addColumn(10);
    column->addWidget(buildHeader());
    column->addWidget(buildHistoryButtons());
    column->addWidget(buildPresetButtons());
    column->addWidget(buildGridWarning());
    column->addWidget(buildGridCounts());
    column->addWidget(divider(this));
    column->addWidget(buildScaleSection());
    column->addWidget(buildParameterRow(SliderField::FrameWidth));
    column->addWidget(buildParameterRow(SliderField::FrameHeight));
    column->addWidget(divider(this));
    column->addWidget(buildParameterRow(SliderField::SheetOffsetX));
    column->addWidget(buildParameterRow(SliderField::SheetOffsetY));
    column->addWidget(divider(this));
    column->addWidget(buildParameterRow(SliderField::HorizontalSpacing));
    column->addWidget(buildParameterRow(SliderField::VerticalSpacing));
    column->addStretch(1);

    connect(&m_state, &SpriteSheetTesterScreenState::changed, this, &ParameterPanel::refresh);
    // After undo or redo every field is refilled, dropping any text the user typed but did not
    // submit.
    connect(&m_state, &SpriteSheetTesterScreenState::historyRestored, this,
            &ParameterPanel::refillAllFields);
    // One refresh now, since changed may not fire until the state next changes.
    refresh();
}

QWidget* ParameterPanel::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title =
        makeHeading(QStringLiteral("Adjust Parameters"), HeadingSize::scaled(1.4), header);
    title->setObjectName(QStringLiteral("parameterTitle"));
    row->addWidget(title, 1);

    m_reset = new QPushButton(materialIcon(QStringLiteral("refresh"), Qt::white, 18),
                              QStringLiteral("Reset to Defaults"), header);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    m_reset->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; "
                                          "padding: 6px 10px; border-radius: 4px; }")
                               .arg(kGrey.name()));
    // Clicks go straight to the state; the widgets update only through refresh.
    connect(m_reset, &QPushButton::clicked, &m_state,
            &SpriteSheetTesterScreenState::resetToDefaults);
    row->addWidget(m_reset);
    return header;
}

QPushButton* ParameterPanel::outlinedButton(const QString& icon, const QString& text,
                                            const std::optional<QColor>& color, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Recorded before the first paint so changeEvent can repaint the button on a theme change; the
    // button itself is owned by its Qt parent.
    m_outlined.push_back(OutlinedButton{button, icon, color});
    // No colour means the palette's ButtonText, which is why undo and redo follow the theme's text
    // colour.
    paintOutlined(button, icon, color.value_or(palette().color(QPalette::ButtonText)), palette());
    return button;
}

QWidget* ParameterPanel::buildHistoryButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    m_undo = outlinedButton(QStringLiteral("undo"), QStringLiteral("Undo"), std::nullopt, box);
    m_undo->setObjectName(QStringLiteral("undoButton"));
    m_redo = outlinedButton(QStringLiteral("redo"), QStringLiteral("Redo"), std::nullopt, box);
    m_redo->setObjectName(QStringLiteral("redoButton"));
    row->addWidget(m_undo, 1);
    row->addWidget(m_redo, 1);
    connect(m_undo, &QPushButton::clicked, &m_state, &SpriteSheetTesterScreenState::undo);
    connect(m_redo, &QPushButton::clicked, &m_state, &SpriteSheetTesterScreenState::redo);
    return box;
}

QWidget* ParameterPanel::buildPresetButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    m_savePreset =
        outlinedButton(QStringLiteral("save"), QStringLiteral("Save Preset"), kGreen, box);
    m_savePreset->setObjectName(QStringLiteral("savePresetButton"));
    m_loadPreset =
        outlinedButton(QStringLiteral("folder_open"), QStringLiteral("Load Preset"), kOrange, box);
    m_loadPreset->setObjectName(QStringLiteral("loadPresetButton"));
    m_autoDetect =
        outlinedButton(QStringLiteral("auto_awesome"), QStringLiteral("Auto-Detect"), kPurple, box);
    m_autoDetect->setObjectName(QStringLiteral("autoDetectButton"));
    m_pixelDetect = outlinedButton(QStringLiteral("grid_on"), QStringLiteral("Detect from Pixels"),
                                   kPurple, box);
    m_pixelDetect->setObjectName(QStringLiteral("pixelDetectButton"));
    // Equal stretch factors give the four buttons equal widths.
    for (QPushButton* button : {m_savePreset, m_loadPreset, m_autoDetect, m_pixelDetect}) {
        row->addWidget(button, 1);
    }
    connect(m_savePreset, &QPushButton::clicked, this, &ParameterPanel::openSavePresetDialog);
    connect(m_loadPreset, &QPushButton::clicked, this, &ParameterPanel::showPresetMenu);
    connect(m_autoDetect, &QPushButton::clicked, &m_state,
            &SpriteSheetTesterScreenState::autoDetectGrid);
    connect(m_pixelDetect, &QPushButton::clicked, &m_state,
            &SpriteSheetTesterScreenState::detectGridFromPixels);
    return box;
}

QFrame* ParameterPanel::buildGridWarning() {
    // Its visibility and text are set only by refresh.
    m_gridWarning = new QFrame(this);
    m_gridWarning->setObjectName(QStringLiteral("gridWarning"));
    // The box keeps its light colours in both themes, so its text is always dark.
    m_gridWarning->setStyleSheet(
        QStringLiteral("#gridWarning { background: #FFF3E0; border: 1px solid #FF9800; "
                       "border-radius: 4px; } #gridWarning QLabel { color: #5D4037; }"));
    auto* row = new QHBoxLayout(m_gridWarning);
    row->setContentsMargins(8, 6, 8, 6);
    auto* icon = new QLabel(m_gridWarning);
    icon->setPixmap(materialIconPixmap(QStringLiteral("warning"), kOrange, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_gridWarningText = new QLabel(m_gridWarning);
    m_gridWarningText->setObjectName(QStringLiteral("gridWarningText"));
    m_gridWarningText->setWordWrap(true);
    row->addWidget(m_gridWarningText, 1);
    return m_gridWarning;
}

QWidget* ParameterPanel::buildGridCounts() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_columns =
        new SliderRow(QStringLiteral("Grid Columns:"), SliderRow::LabelPlacement::Above, box);
    m_columns->setObjectName(QStringLiteral("gridColumns"));
    m_rows = new SliderRow(QStringLiteral("Grid Rows:"), SliderRow::LabelPlacement::Above, box);
    m_rows->setObjectName(QStringLiteral("gridRows"));
    row->addWidget(m_columns, 1);
    row->addWidget(m_rows, 1);

    connectDrag(m_columns);
    connectDrag(m_rows);
    // The slider moves in whole steps, so its values are whole counts.
    connect(m_columns, &SliderRow::sliderMoved, this,
            [this](double value) { m_state.changeColumns(static_cast<std::int64_t>(value)); });
    connect(m_rows, &SliderRow::sliderMoved, this,
            [this](double value) { m_state.changeRows(static_cast<std::int64_t>(value)); });
    connect(m_columns, &SliderRow::textSubmitted, this, [this](const QString& text) {
        // The shown image's width bounds the column count; with no image there is no bound.
        const auto size = shownSize(m_state);
        const auto side = size ? std::optional<std::int64_t>(size->width()) : std::nullopt;
        // acceptGridCountText gives a count or nothing; rejected text is replaced through
        // resetField and the state is left unchanged.
        if (const auto n = acceptGridCountText(text, side)) {
            m_state.changeColumns(*n);
        } else {
            m_columns->resetField();
        }
    });
    connect(m_rows, &SliderRow::textSubmitted, this, [this](const QString& text) {
        const auto size = shownSize(m_state);
        // Rows are bounded by the image height, as columns are by its width.
        const auto side = size ? std::optional<std::int64_t>(size->height()) : std::nullopt;
        if (const auto n = acceptGridCountText(text, side)) {
            m_state.changeRows(*n);
        } else {
            m_rows->resetField();
        }
    });
    return box;
}

QWidget* ParameterPanel::buildScaleSection() {
    m_scaleBlock = new QWidget(this);
    auto* column = new QVBoxLayout(m_scaleBlock);
    column->setContentsMargins(0, 0, 0, 0);
    m_scale = new ScaleSection(m_scaleBlock);
    m_scale->setObjectName(QStringLiteral("scaleSection"));
    column->addWidget(m_scale);
    column->addWidget(divider(m_scaleBlock));

    // Dragging and releasing the scale slider reach the state through different calls,
    // setImageScale and applyImageScale; the typed percent, width and height go to their own
    // submit handlers.
    connect(m_scale, &ScaleSection::scalePreviewed, &m_state,
            &SpriteSheetTesterScreenState::setImageScale);
    connect(m_scale, &ScaleSection::scaleReleased, &m_state,
            &SpriteSheetTesterScreenState::applyImageScale);
    connect(m_scale, &ScaleSection::percentSubmitted, &m_state,
            &SpriteSheetTesterScreenState::submitScaleText);
    connect(m_scale, &ScaleSection::widthSubmitted, &m_state,
            &SpriteSheetTesterScreenState::submitResizeWidthText);
    connect(m_scale, &ScaleSection::heightSubmitted, &m_state,
            &SpriteSheetTesterScreenState::submitResizeHeightText);
    connect(m_scale, &ScaleSection::saveResizedClicked, &m_state,
            &SpriteSheetTesterScreenState::saveResizedImage);
    return m_scaleBlock;
}

QWidget* ParameterPanel::buildParameterRow(SliderField field) {
    SliderRow* row = buildSliderControl(field, this);
    // Kept by enum value so sliderRow and refresh find the same row.
    m_sliderRows[indexOf(field)] = row;
    connectDrag(row);
    // The captured field tells the shared changeSliderField which value this row drives.
    connect(row, &SliderRow::sliderMoved, this,
            [this, field](double value) { m_state.changeSliderField(field, value); });
    connect(row, &SliderRow::textSubmitted, this, [this, field, row](const QString& text) {
        // The range is computed at submit time from the current image, so a sheet loaded after the
        // row was built still bounds what can be typed.
        const SliderRange range = sliderRange(field, shownSize(m_state));
        if (const auto value = acceptSliderText(text, range)) {
            m_state.changeSliderField(field, *value);
        } else {
            row->resetField();
        }
    });
    return row;
}

void ParameterPanel::connectDrag(SliderRow* row) {
    // Everything between press and release is one change in the history.
    connect(row, &SliderRow::dragStarted, &m_state, &SpriteSheetTesterScreenState::beginDrag);
    connect(row, &SliderRow::dragEnded, &m_state, &SpriteSheetTesterScreenState::endDrag);
}

void ParameterPanel::changeEvent(QEvent* event) {
    // The base handler runs first so the frame handles the change as usual before the buttons are
    // repainted.
    QFrame::changeEvent(event);
    // The outlined buttons follow the theme: the history buttons take its text colour, and
    // every disabled one its faded colours.
    if (event->type() == QEvent::PaletteChange) {
        // Each recorded button is repainted with the same icon and colour choice it was built
        // with.
        for (const OutlinedButton& b : m_outlined) {
            paintOutlined(b.button, b.icon, b.color.value_or(palette().color(QPalette::ButtonText)),
                          palette());
        }
    }
}

void ParameterPanel::refillAllFields() {
    m_columns->resetField();
    m_rows->resetField();
    for (SliderRow* row : m_sliderRows) {
        row->resetField();
    }
    // The scale section's typed fields are reset too, since it has its own percent, width and
    // height entries.
    m_scale->resetFields();
}

SliderRow* ParameterPanel::sliderRow(SliderField field) const {
    // There is no check beyond indexOf; the row exists once the constructor has built all six.
    return m_sliderRows[indexOf(field)];
}

SavePresetDialog* ParameterPanel::openSavePresetDialog() {
    auto* dialog = new SavePresetDialog(this);
    // Deletes itself when closed, so the returned pointer is only good while the dialog is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SavePresetDialog::nameAccepted, &m_state,
            &SpriteSheetTesterScreenState::saveAsPreset);
    // open() shows the dialog modally without waiting, so this returns at once and the name
    // arrives later through nameAccepted.
    dialog->open();
    return dialog;
}

PresetSheet* ParameterPanel::showPresetMenu() {
    // Reloaded first so the menu and the emptiness test below use the store's current list.
    m_state.loadPresets(); // with those another window saved since
    if (m_state.presets().empty()) {
        // Returns nullptr and shows no sheet when there are no presets; callers must check for it.
        return nullptr;
    }
    auto* sheet = new PresetSheet(m_state.presets(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &PresetSheet::loadRequested, &m_state,
            &SpriteSheetTesterScreenState::loadPreset);
    connect(sheet, &PresetSheet::deleteRequested, &m_state,
            &SpriteSheetTesterScreenState::deletePreset);
    sheet->open();
    return sheet;
}

void ParameterPanel::refresh() {
    const auto& s = m_state;
    const auto shown = shownSize(s);

    m_undo->setEnabled(s.canUndo());
    m_redo->setEnabled(s.canRedo());
    m_savePreset->setEnabled(shown.has_value());
    // Enabled from the list the state holds now; showPresetMenu reloads before opening, so this
    // can lag behind presets saved elsewhere.
    m_loadPreset->setEnabled(!s.presets().empty());
    // With detection switched off the button would do nothing, so it shows as off and says
    // where detection is switched on.
    m_autoDetect->setEnabled(shown.has_value() && s.autoDetectEnabled());
    // The tip appears only when a sheet is shown and detection is off; an empty string clears it
    // in every other case.
    m_autoDetect->setToolTip(shown && !s.autoDetectEnabled() ? kAutoDetectOffTip : QString());
    m_pixelDetect->setEnabled(shown.has_value());

    // Checked only when there is an image; gridFitWarning gives text or nothing, and nothing hides
    // the box.
    const auto warning = shown ? gridFitWarning(*shown, s.grid()) : std::nullopt;
    m_gridWarning->setHidden(!warning);
    m_gridWarningText->setText(warning.value_or(QString()));

    const auto width = shown ? std::optional<std::int64_t>(shown->width()) : std::nullopt;
    const auto height = shown ? std::optional<std::int64_t>(shown->height()) : std::nullopt;
    // The slider gets a bound from the image side and the current count, while the text shows the
    // exact count.
    m_columns->setValues(gridCountSlider(width, s.columns()), QString::number(s.columns()));
    m_rows->setValues(gridCountSlider(height, s.rows()), QString::number(s.rows()));

    // The scale block depends on the decoded image, not the shown one; whether a sheet is shown is
    // passed in as the last value.
    const bool decoded = !s.decodedImage().isNull();
    m_scaleBlock->setHidden(!decoded);
    if (decoded) {
        m_scale->setValues(ScaleSectionValues{s.decodedImage().size(), s.image().size(),
                                              s.imageScale(), s.resizeWidth(), s.resizeHeight(),
                                              shown.has_value()});
    }

    for (const SliderField field : kSliderFields) {
        const SliderRange range = sliderRange(field, shown);
        const double value = fieldValue(s, field);
        // Each row's range comes from the shown size, so the ranges change with the image; the
        // slider view and the text are both derived from that range and the state's value.
        sliderRow(field)->setValues(sliderRowView(range, value), sliderFieldText(range, value));
    }
}

} // namespace tavrel
