#pragma once

#include "platform/services.h"

#include <QWidget>

#include <cstdint>
#include <map>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

namespace tavrel {

class HowToUseDialog;
class SettingRow;
class SettingsPageState;
class TitleBar;

/// The settings page: theme, colour, export language and format, grid detection,
/// auto-save and the instructions. A view over SettingsPageState; every change is stored at
/// once.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    /// Reads the stored settings as it opens.
    explicit SettingsPage(Services services, QWidget* parent = nullptr);

    SettingsPageState& state() const { return *m_state; }
    TitleBar& titleBar() const { return *m_titleBar; }

    /// Builds one colour choice: a rounded box with the label, filled with the colour while
    /// it is the chosen one.
    QPushButton* buildColorOption(std::uint32_t argb, const QString& label);
    /// Opens the "How to Use" dialog.
    void showInstructionsDialog();
    /// The open "How to Use" dialog, or null.
    HowToUseDialog* instructionsDialog() const { return m_instructions; }

signals:
    /// The back arrow was pressed; whoever pushed the page closes it.
    void closeRequested();
    /// "Enable Auto-Save" was switched.
    void autoSaveSwitched(bool enabled);

private:
    QWidget* buildBody();
    QWidget* buildThemeSection();
    QWidget* buildColorSection();
    QWidget* buildLanguageSection();
    QWidget* buildGifSection();
    QWidget* buildAutoDetectSection();
    QWidget* buildAutoSaveSection();
    QWidget* buildInstructionsSection();
    void refresh();
    void styleColorOption(QPushButton* option, std::uint32_t argb, bool selected);
    /// The text colour of a colour choice that is not selected, on its pale tint.
    static QColor colorOptionText(std::uint32_t argb, bool dark);

    Services m_services;
    SettingsPageState* m_state = nullptr;
    TitleBar* m_titleBar = nullptr;
    bool m_dark = false;
    QButtonGroup* m_themeGroup = nullptr;
    QButtonGroup* m_languageGroup = nullptr;
    QButtonGroup* m_formatGroup = nullptr;
    /// The GIF choice's title, which says whether it loops.
    QLabel* m_gifFormatTitle = nullptr;
    std::map<std::uint32_t, QPushButton*> m_colorOptions;
    QWidget* m_gifOptions = nullptr;
    QWidget* m_gifScaleRow = nullptr;
    QAbstractButton* m_looped = nullptr;
    QAbstractButton* m_pixelScaling = nullptr;
    QAbstractButton* m_noBlur = nullptr;
    QAbstractButton* m_transparent = nullptr;
    QComboBox* m_scale = nullptr;
    QAbstractButton* m_autoDetect = nullptr;
    QAbstractButton* m_autoSave = nullptr;
    HowToUseDialog* m_instructions = nullptr;
};

} // namespace tavrel
