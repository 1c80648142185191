#pragma once

#include "model/parameter_rules.h"

#include <QWidget>

class QLabel;

namespace tavrel {

class ParameterField;
class ParameterSlider;

/// A labelled slider with its number field. The row reports what the user does and shows
/// what it is given; it changes nothing by itself.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    enum class LabelPlacement {
        /// "Frame Width:" in a column about 150 pixels wide, then the slider and the field.
        Beside,
        /// The label over the slider and the field (the grid-count halves).
        Above
    };
    static constexpr int kLabelColumnWidth = 150;
    static constexpr int kMinimumSliderWidth = 80;

    SliderRow(const QString& label, LabelPlacement placement, QWidget* parent = nullptr);

    /// Shows the slider's view and the field's text (see ParameterField::refill).
    void setValues(const SliderView& view, const QString& fieldText);
    /// Puts the field back to the shown value, e.g. after a refused submission.
    void resetField();

    QLabel* label() const { return m_label; }
    ParameterSlider* slider() const { return m_slider; }
    ParameterField* field() const { return m_field; }

signals:
    void sliderMoved(double value);
    void dragStarted();
    void dragEnded();
    void textSubmitted(const QString& text);

private:
    QLabel* m_label = nullptr;
    ParameterSlider* m_slider = nullptr;
    ParameterField* m_field = nullptr;
    QString m_fieldText;
};

/// One of the six grid rows ("Frame Width", "Sheet Offset X", ...), named after its field.
SliderRow* buildSliderControl(SliderField field, QWidget* parent);

} // namespace tavrel
