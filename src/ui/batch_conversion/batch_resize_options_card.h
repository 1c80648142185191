#pragma once

#include "ui/common/card_frame.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace tavrel {

class BatchConversionScreenState;

/// The batch converter's "Resize Options" card: the scale slider and field, and the check box
/// with the two dimension fields. Fields take their text only when submitted with Enter and
/// are refilled from the state at every refresh.
class BatchResizeOptionsCard : public CardFrame {
    Q_OBJECT
public:
    explicit BatchResizeOptionsCard(BatchConversionScreenState& state, QWidget* parent = nullptr);

    void refresh();

    QSlider* scaleSlider() const { return m_slider; }
    QLabel* scaleHeader() const { return m_header; }
    QLineEdit* scaleField() const { return m_scaleField; }
    QCheckBox* dimensionsBox() const { return m_dimensionsBox; }
    QLineEdit* widthField() const { return m_widthField; }
    QLineEdit* heightField() const { return m_heightField; }
    QWidget* dimensionFields() const { return m_dimensionFields; }

private:
    BatchConversionScreenState& m_state;
    QLabel* m_header = nullptr;
    QSlider* m_slider = nullptr;
    QLineEdit* m_scaleField = nullptr;
    QCheckBox* m_dimensionsBox = nullptr;
    QWidget* m_dimensionFields = nullptr;
    QLineEdit* m_widthField = nullptr;
    QLineEdit* m_heightField = nullptr;
};

} // namespace tavrel
