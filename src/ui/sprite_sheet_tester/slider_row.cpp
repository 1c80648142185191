/*
 * Builds one labelled slider row and passes its slider and field signals on unchanged. The
 * placement decides the layout: either a fixed label column beside the slider and field, or the
 * label stacked over them. setValues shows a given view and text and keeps the text, so that
 * resetField can restore it after typing. buildSliderControl makes the side-label variant from a
 * SliderField's label.
 */
#include "ui/sprite_sheet_tester/slider_row.h"

#include "ui/sprite_sheet_tester/parameter_panel_field.h"
#include "ui/sprite_sheet_tester/parameter_panel_slider.h"

#include <QBoxLayout>
#include <QLabel>

namespace tavrel {

SliderRow::SliderRow(const QString& label, LabelPlacement placement, QWidget* parent)
    : QWidget(parent) {
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("label"));
    m_slider = new ParameterSlider(this);
    m_slider->setObjectName(QStringLiteral("slider"));
    // Still a usable slider at the window's minimum width.
    m_slider->setMinimumWidth(kMinimumSliderWidth);
    m_field = new ParameterField(this);
    m_field->setObjectName(QStringLiteral("field"));
    m_field->setFixedWidth(ParameterField::kNarrowWidth);

    auto* sliderAndField = new QHBoxLayout;
    sliderAndField->setContentsMargins(0, 0, 0, 0);
    sliderAndField->addWidget(m_slider, 1);
    sliderAndField->addWidget(m_field);

    if (placement == LabelPlacement::Beside) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        // A fixed label width lines up the sliders of rows that are stacked one under another.
        m_label->setFixedWidth(kLabelColumnWidth);
        row->addWidget(m_label);
        // A stretch of 1 gives all spare width to the slider and field group.
        row->addLayout(sliderAndField, 1);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(m_label);
        column->addLayout(sliderAndField);
    }

    connect(m_slider, &ParameterSlider::valueMoved, this, &SliderRow::sliderMoved);
    connect(m_slider, &ParameterSlider::dragStarted, this, &SliderRow::dragStarted);
    connect(m_slider, &ParameterSlider::dragEnded, this, &SliderRow::dragEnded);
    connect(m_field, &ParameterField::submitted, this, &SliderRow::textSubmitted);
}

void SliderRow::setValues(const SliderView& view, const QString& fieldText) {
    m_slider->setView(view);
    // Kept for resetField, which restores this text rather than reading it back from the field.
    m_fieldText = fieldText;
    m_field->refill(fieldText);
}

void SliderRow::resetField() {
    m_field->forceRefill(m_fieldText);
}

// The row's label is the field's label plus a colon, "Frame Width" giving "Frame Width:", and the
// row always uses the Beside placement.
SliderRow* buildSliderControl(SliderField field, QWidget* parent) {
    auto* row = new SliderRow(sliderFieldLabel(field) + QLatin1Char(':'),
                              SliderRow::LabelPlacement::Beside, parent);
    return row;
}

} // namespace tavrel
