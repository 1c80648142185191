#pragma once

#include "model/parameter_rules.h"
#include "ui/common/card_frame.h"

#include <QColor>

#include <array>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace tavrel {

class PresetSheet;
class SavePresetDialog;
class ScaleSection;
class SliderRow;
class SpriteSheetTesterScreenState;

/// "Adjust Parameters": the sprite sheet tester's grid, scale, history, preset and detection
/// controls. Every control hands the user's action to the sprite sheet tester state; everything
/// shown is read back from it on each changed().
class ParameterPanel : public CardFrame {
    Q_OBJECT
public:
    ParameterPanel(SpriteSheetTesterScreenState& state, QWidget* parent = nullptr);

    /// Opens the "Save Preset" dialog (not waited for); a name it accepts is saved as a preset.
    SavePresetDialog* openSavePresetDialog();
    /// Opens the "Load Preset" sheet (not waited for); none while there is no preset.
    PresetSheet* showPresetMenu();

    QPushButton* resetButton() const { return m_reset; }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* redoButton() const { return m_redo; }
    QPushButton* savePresetButton() const { return m_savePreset; }
    QPushButton* loadPresetButton() const { return m_loadPreset; }
    QPushButton* autoDetectButton() const { return m_autoDetect; }
    QPushButton* pixelDetectButton() const { return m_pixelDetect; }
    QFrame* gridWarning() const { return m_gridWarning; }
    QLabel* gridWarningText() const { return m_gridWarningText; }
    SliderRow* columnsRow() const { return m_columns; }
    SliderRow* rowsRow() const { return m_rows; }
    ScaleSection* scaleSection() const { return m_scale; }
    SliderRow* sliderRow(SliderField field) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildHistoryButtons();
    QWidget* buildPresetButtons();
    QFrame* buildGridWarning();
    QWidget* buildGridCounts();
    QWidget* buildScaleSection();
    QWidget* buildParameterRow(SliderField field);
    void connectDrag(SliderRow* row);
    /// An outlined button in the colour, or in the theme's text colour when none is given;
    /// repainted whenever the theme changes.
    QPushButton* outlinedButton(const QString& icon, const QString& text,
                                const std::optional<QColor>& color, QWidget* parent);
    void refresh();
    /// Shows the sprite sheet tester's values in every field, dropping whatever was typed.
    void refillAllFields();

    struct OutlinedButton {
        QPushButton* button;
        QString icon;
        std::optional<QColor> color;
    };

    SpriteSheetTesterScreenState& m_state;

    QPushButton* m_reset = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_redo = nullptr;
    QPushButton* m_savePreset = nullptr;
    QPushButton* m_loadPreset = nullptr;
    QPushButton* m_autoDetect = nullptr;
    QPushButton* m_pixelDetect = nullptr;
    QFrame* m_gridWarning = nullptr;
    QLabel* m_gridWarningText = nullptr;
    SliderRow* m_columns = nullptr;
    SliderRow* m_rows = nullptr;
    QWidget* m_scaleBlock = nullptr;
    ScaleSection* m_scale = nullptr;
    std::array<SliderRow*, 6> m_sliderRows{};
    std::vector<OutlinedButton> m_outlined;
};

} // namespace tavrel
