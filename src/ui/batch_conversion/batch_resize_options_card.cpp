/*
 * The "Resize Options" card: a scale slider and percent field, a check box, and width and height
 * fields, all backed by BatchConversionScreenState. Each control only forwards its input to the
 * state (a slider move, Return in a field, a click on the box), and the card never changes its own
 * controls in response. refresh() reads the state back into every control, so the owner has to
 * call it after each change. Fields are rewritten only when their text differs, and the slider's
 * update is blocked so that it does not loop back into the state.
 */
#include "ui/batch_conversion/batch_resize_options_card.h"

#include "base/rounding.h"
#include "model/batch_texts.h"
#include "ui/batch_conversion/batch_conversion_screen_state.h"
#include "ui/common/focus_wheel_slider.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace tavrel {

namespace {

/// The slider counts steps of 10 %.
constexpr int kSliderStep = 10;

// Whole-number text, used for both the slider tooltip and the scale field.
QString wholePercent(double value) {
    return QString::number(roundHalfAway(value));
}

// Leaves an unchanged field alone, so a refresh does not reset its cursor and selection through
// setText.
void refill(QLineEdit* field, const QString& text) {
    if (field->text() != text) {
        field->setText(text);
    }
}

QWidget* labelledField(const QString& label, QLineEdit* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new QLabel(label, box));
    column->addWidget(field);
    return box;
}

} // namespace

BatchResizeOptionsCard::BatchResizeOptionsCard(BatchConversionScreenState& state, QWidget* parent)
    : CardFrame(QStringLiteral("resizeOptionsCard"), Look::Panel, parent), m_state(state) {
    QVBoxLayout* column = addColumn(12);
    column->addWidget(makeHeading(QStringLiteral("Resize Options"), HeadingSize::pixels(16), this));

    auto* scaleRow = new QHBoxLayout;
    auto* sliderColumn = new QVBoxLayout;
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("scaleHeader"));
    QFont medium = m_header->font();
    medium.setWeight(QFont::Medium);
    m_header->setFont(medium);
    sliderColumn->addWidget(m_header);
    m_slider = new FocusWheelSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("scaleSlider"));
    // The range is counted in steps: 10/10 = 1 to 500/10 = 50, and step n stands for n*10 %; a
    // page step of 1 makes a click on the groove move 10 %.
    m_slider->setRange(int(BatchConversionScreenState::kMinScale) / kSliderStep,
                       int(BatchConversionScreenState::kMaxScale) / kSliderStep);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::NoTicks);
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int steps) { m_state.moveScaleSlider(double(steps * kSliderStep)); });
    sliderColumn->addWidget(m_slider);
    scaleRow->addLayout(sliderColumn, 1);
    scaleRow->addSpacing(16);
    m_scaleField = new QLineEdit(this);
    m_scaleField->setObjectName(QStringLiteral("scaleField"));
    m_scaleField->setFixedWidth(80);
    // Text is sent only on Return; editing alone changes nothing in the state.
    connect(m_scaleField, &QLineEdit::returnPressed, this,
            [this] { m_state.submitScaleText(m_scaleField->text()); });
    scaleRow->addWidget(labelledField(QStringLiteral("%"), m_scaleField, this), 0, Qt::AlignBottom);
    column->addLayout(scaleRow);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    m_dimensionsBox = new QCheckBox(QStringLiteral("Use specific dimensions"), this);
    m_dimensionsBox->setObjectName(QStringLiteral("dimensionsBox"));
    // The box uses clicked rather than toggled, so the setChecked call in refresh does not feed
    // back into the state.
    connect(m_dimensionsBox, &QCheckBox::clicked, this,
            [this](bool ticked) { m_state.setUseSpecificDimensions(ticked); });
    column->addWidget(m_dimensionsBox);
    auto* subtitle = new QLabel(QStringLiteral("Override scale percentage"), this);
    subtitle->setObjectName(QStringLiteral("dimensionsSubtitle"));
    subtitle->setContentsMargins(24, 0, 0, 0);
    subtitle->setEnabled(false);
    column->addWidget(subtitle);

    m_dimensionFields = new QWidget(this);
    m_dimensionFields->setObjectName(QStringLiteral("dimensionFields"));
    auto* fieldRow = new QHBoxLayout(m_dimensionFields);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(16);
    m_widthField = new QLineEdit(m_dimensionFields);
    m_widthField->setObjectName(QStringLiteral("widthField"));
    m_widthField->setPlaceholderText(QStringLiteral("Optional"));
    connect(m_widthField, &QLineEdit::returnPressed, this,
            [this] { m_state.submitWidthText(m_widthField->text()); });
    m_heightField = new QLineEdit(m_dimensionFields);
    m_heightField->setObjectName(QStringLiteral("heightField"));
    m_heightField->setPlaceholderText(QStringLiteral("Optional"));
    connect(m_heightField, &QLineEdit::returnPressed, this,
            [this] { m_state.submitHeightText(m_heightField->text()); });
    fieldRow->addWidget(labelledField(QStringLiteral("Width (px)"), m_widthField, this), 1);
    fieldRow->addWidget(labelledField(QStringLiteral("Height (px)"), m_heightField, this), 1);
    column->addWidget(m_dimensionFields);
    refresh();
}

void BatchResizeOptionsCard::refresh() {
    const double scale = m_state.scalePercentage();
    m_header->setText(batchResizeHeaderText(scale, m_state.targetWidth(), m_state.targetHeight()));
    // A typed size overrides the scale, so the scale's controls rest until it is cleared.
    const bool scaleApplies = !m_state.targetWidth() && !m_state.targetHeight();
    m_slider->setEnabled(scaleApplies);
    m_scaleField->setEnabled(scaleApplies);
    {
        // Without the blocker, setValue would emit valueChanged and call moveScaleSlider: a typed
        // 73 % gives step 7 and would become 70 %, and both targets would be cleared.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(roundHalfAway(scale / kSliderStep)));
    }
    m_slider->setToolTip(wholePercent(scale) + QLatin1Char('%'));
    refill(m_scaleField, wholePercent(scale));

    const bool ticked = m_state.specificDimensionsTicked();
    m_dimensionsBox->setChecked(ticked);
    m_dimensionFields->setVisible(ticked);
    // An empty target leaves its field empty, so the "Optional" placeholder shows.
    const auto side = [](std::optional<int> v) { return v ? QString::number(*v) : QString(); };
    refill(m_widthField, side(m_state.targetWidth()));
    refill(m_heightField, side(m_state.targetHeight()));
}

} // namespace tavrel
