#pragma once

#include <QSize>
#include <QWidget>

#include <cstdint>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace tavrel {

class ParameterField;
class ParameterSlider;

/// What the scale section shows.
struct ScaleSectionValues {
    QSize decodedSize;
    QSize shownSize;
    double imageScale = 1.0;
    std::optional<std::int64_t> resizeWidth;
    std::optional<std::int64_t> resizeHeight;
    bool imageShown = false;
};

/// The image-scale part of the parameter panel: "Image Scale: …%", the slider and its "%"
/// field, the original and displayed sizes, the pixel-size pair and "Save Resized".
class ScaleSection : public QWidget {
    Q_OBJECT
public:
    explicit ScaleSection(QWidget* parent = nullptr);

    void setValues(const ScaleSectionValues& values);
    /// Puts all three fields back to the shown values, dropping whatever was typed.
    void resetFields();

    QLabel* title() const { return m_title; }
    ParameterSlider* slider() const { return m_slider; }
    ParameterField* percentField() const { return m_percent; }
    QLabel* sizeLine() const { return m_sizeLine; }
    ParameterField* widthField() const { return m_width; }
    ParameterField* heightField() const { return m_height; }
    QLabel* widthError() const { return m_widthError; }
    QLabel* heightError() const { return m_heightError; }
    QPushButton* saveResizedButton() const { return m_saveResized; }

signals:
    /// The slider shows this scale while it moves: a preview, not yet applied.
    void scalePreviewed(double scale);
    /// The slider was let go after moving, a wheel burst on it ended, or a key moved it:
    /// apply the scale.
    void scaleReleased();
    void percentSubmitted(const QString& text);
    void widthSubmitted(const QString& text);
    void heightSubmitted(const QString& text);
    void saveResizedClicked();

private:
    /// Caption, field and error line of one pixel field, in a column of the grid.
    void addPixelField(QGridLayout* grid, int column, const QString& caption,
                       ParameterField*& field, QLabel*& error);

    QLabel* m_title = nullptr;
    ParameterSlider* m_slider = nullptr;
    ParameterField* m_percent = nullptr;
    QLabel* m_sizeLine = nullptr;
    ParameterField* m_width = nullptr;
    ParameterField* m_height = nullptr;
    QLabel* m_widthError = nullptr;
    QLabel* m_heightError = nullptr;
    QPushButton* m_saveResized = nullptr;
    QString m_percentText;
    QString m_widthText;
    QString m_heightText;
    bool m_movedInGesture = false;
};

} // namespace tavrel
