/*
 * Builds the image-scale controls and turns the user's actions on them into signals; it changes no
 * scale itself. The slider sends scalePreviewed on every move. A move outside a drag is applied at
 * once through scaleReleased. A move inside a drag is only marked, and dragEnded applies it if
 * anything moved. The three fields pass their typed text on unparsed. setValues fills every
 * control from one ScaleSectionValues and keeps the field texts, so that resetFields can later put
 * back what was last shown.
 */
#include "ui/sprite_sheet_tester/scale_section.h"

#include "model/parameter_rules.h"
#include "ui/common/material_icon.h"
#include "ui/sprite_sheet_tester/parameter_panel_field.h"
#include "ui/sprite_sheet_tester/parameter_panel_slider.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tavrel {

namespace {

/// Text and icon of the filled button while it is off, readable on either theme.
const QColor kDisabledInk = QColor(158, 158, 158);

// An empty optional gives an empty field and a value gives its digits, so 640 becomes "640".
QString pixelText(std::optional<std::int64_t> value) {
    return value ? QString::number(*value) : QString();
}

} // namespace

ScaleSection::ScaleSection(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("scaleTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);

    auto* sliderRow = new QHBoxLayout;
    m_slider = new ParameterSlider(this);
    m_slider->setObjectName(QStringLiteral("scaleSlider"));
    sliderRow->addWidget(m_slider, 1);
    m_percent = new ParameterField(this);
    m_percent->setObjectName(QStringLiteral("scaleField"));
    m_percent->setFixedWidth(ParameterField::kNarrowWidth);
    sliderRow->addWidget(m_percent);
    sliderRow->addWidget(new QLabel(QStringLiteral("%"), this));
    column->addLayout(sliderRow);

    m_sizeLine = new QLabel(this);
    m_sizeLine->setObjectName(QStringLiteral("scaleSizeLine"));
    QFont small = m_sizeLine->font();
    // The size line is 0.85 times the label's size, so a 10-point font becomes 8.5 points.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_sizeLine->setFont(small);
    m_sizeLine->setStyleSheet(QStringLiteral("color: #757575;"));
    column->addWidget(m_sizeLine);

    // Captions, fields and error lines each on a row of their own, so an error under one
    // field never moves the other field or the button out of line.
    auto* pixelGrid = new QGridLayout;
    pixelGrid->setContentsMargins(0, 0, 0, 0);
    pixelGrid->setVerticalSpacing(2);
    // Column 0 holds the width and column 1 the height. Each call fills row 0 with the caption,
    // row 1 with the field and row 2 with the error line, and the object names can only be set
    // once the call has created the widgets.
    addPixelField(pixelGrid, 0, QStringLiteral("Width (px)"), m_width, m_widthError);
    m_width->setObjectName(QStringLiteral("resizeWidthField"));
    m_widthError->setObjectName(QStringLiteral("resizeWidthError"));
    addPixelField(pixelGrid, 1, QStringLiteral("Height (px)"), m_height, m_heightError);
    m_height->setObjectName(QStringLiteral("resizeHeightField"));
    m_heightError->setObjectName(QStringLiteral("resizeHeightError"));
    // The enabled icon is white on the green button. The disabled pixmap uses kDisabledInk so that
    // it matches the grey text of the disabled style below.
    QIcon saveIcon = materialIcon(QStringLiteral("save"), Qt::white, 18);
    saveIcon.addPixmap(materialIconPixmap(QStringLiteral("save"), kDisabledInk, 18),
                       QIcon::Disabled);
    m_saveResized = new QPushButton(saveIcon, QStringLiteral("Save Resized"), this);
    m_saveResized->setObjectName(QStringLiteral("saveResizedButton"));
    m_saveResized->setStyleSheet(
        QStringLiteral("QPushButton { background: #4CAF50; color: white; padding: 4px 10px; "
                       "border-radius: 4px; }"
                       "QPushButton:disabled { background: rgba(158, 158, 158, 60); "
                       "color: rgba(158, 158, 158, 200); }"));
    // The button sits in row 1, the field row, so it lines up with the fields and not with their
    // captions or error lines.
    pixelGrid->addWidget(m_saveResized, 1, 2);
    // Only the two field columns stretch; the button column keeps the button's own width.
    pixelGrid->setColumnStretch(0, 1);
    pixelGrid->setColumnStretch(1, 1);
    column->addLayout(pixelGrid);

    // Clearing the flag at each drag start keeps a move from an earlier gesture from counting in
    // this one.
    connect(m_slider, &ParameterSlider::dragStarted, this, [this] { m_movedInGesture = false; });
    // A move is always previewed. Inside a drag it is only marked for dragEnded; outside one it is
    // applied straight away.
    connect(m_slider, &ParameterSlider::valueMoved, this, [this](double scale) {
        emit scalePreviewed(scale);
        if (m_slider->isInGesture()) {
            m_movedInGesture = true;
        } else {
            emit scaleReleased();
        }
    });
    // A press and release without movement leaves the shown image as it is: applying would
    // re-derive the cell size for nothing.
    connect(m_slider, &ParameterSlider::dragEnded, this, [this] {
        if (m_movedInGesture) {
            m_movedInGesture = false;
            emit scaleReleased();
        }
    });
    connect(m_percent, &ParameterField::submitted, this, &ScaleSection::percentSubmitted);
    connect(m_width, &ParameterField::submitted, this, &ScaleSection::widthSubmitted);
    connect(m_height, &ParameterField::submitted, this, &ScaleSection::heightSubmitted);
    connect(m_saveResized, &QPushButton::clicked, this, &ScaleSection::saveResizedClicked);
}

// field and error are output parameters that the constructor's members are bound to. The caption
// also serves as the field's placeholder, and the label is made the field's buddy.
void ScaleSection::addPixelField(QGridLayout* grid, int column, const QString& caption,
                                 ParameterField*& field, QLabel*& error) {
    auto* label = new QLabel(caption, this);
    grid->addWidget(label, 0, column);
    field = new ParameterField(this);
    field->setPlaceholderText(caption);
    label->setBuddy(field);
    grid->addWidget(field, 1, column);
    error = new QLabel(kInvalidSizeText, this);
    error->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    // The error line starts hidden; setValues shows it only for an invalid resize value.
    error->setVisible(false);
    grid->addWidget(error, 2, column);
}

// The three texts are stored before the fields are refilled, because resetFields restores from
// these copies and not from the fields.
void ScaleSection::setValues(const ScaleSectionValues& values) {
    m_title->setText(scaleTitle(values.imageScale));
    m_slider->setView(scaleSlider(values.imageScale));
    m_percentText = scalePercentText(values.imageScale);
    m_percent->refill(m_percentText);
    m_sizeLine->setText(scaleSizeLine(values.decodedSize, values.shownSize));
    m_widthText = pixelText(values.resizeWidth);
    m_heightText = pixelText(values.resizeHeight);
    m_width->refill(m_widthText);
    m_height->refill(m_heightText);
    // setHidden: the section itself may be hidden, which isVisible() would report instead.
    m_widthError->setHidden(!isInvalidResizeValue(values.resizeWidth));
    m_heightError->setHidden(!isInvalidResizeValue(values.resizeHeight));
    // Saving needs a shown image and a scale other than exactly 1.0, so 0.5 enables the button and
    // 1.0 disables it.
    m_saveResized->setEnabled(values.imageShown && values.imageScale != 1.0);
}

// This restores the texts from the last setValues; before the first call they are empty.
void ScaleSection::resetFields() {
    m_percent->forceRefill(m_percentText);
    m_width->forceRefill(m_widthText);
    m_height->forceRefill(m_heightText);
}

} // namespace tavrel
