#pragma once

#include "model/image_source.h"
#include "platform/services.h"

#include <QWidget>

#include <functional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavrel {

class FocusWheelComboBox;
class FrameSequenceScreen;
struct FrameSequenceScreenInputs;
class ParameterPanel;
class RecentSheets;
class RecoverAutoSaveDialog;
class ScreenStack;
class SheetPanel;
class SpriteSheetTesterScreenState;
class TitleBar;

/// The sprite sheet tester screen: a view over SpriteSheetTesterScreenState, refreshed from it on
/// every change.
class SpriteSheetTesterScreen : public QWidget {
    Q_OBJECT
public:
    /// Sheets drawing fewer pixels than this give the parameters the larger share of the row.
    static constexpr qint64 kLargeSheetPixels = 250000;
    /// The sheet and parameter panels never get less height than this; with the selector,
    /// the information card and the bottom button it sets the window's minimum height.
    static constexpr int kMinimumMainAreaHeight = 300;

    /// onThemeChanged is called whenever the settings page has been closed, so the shell can
    /// re-read the theme.
    SpriteSheetTesterScreen(Services services, std::function<void()> onThemeChanged,
                            QWidget* parent = nullptr);

    SpriteSheetTesterScreenState& state() const { return *m_state; }
    /// The recently opened sheet files, listed after the bundled sheets.
    RecentSheets& recentSheets() const { return *m_recentSheets; }
    /// The stack the screens opened from here are pushed on; without one they do not open.
    void setScreenStack(ScreenStack* stack) { m_screenStack = stack; }

    /// The bottom button: the frame sequence screen over the current cells.
    void openFrameSequenceScreen();
    /// A frame sequence screen over the sprite sheet tester's values, kept up to date with them.
    FrameSequenceScreen* buildFrameSequenceScreen();
    /// Title-bar "Batch Converter".
    void openBatchConverter();
    /// Title-bar "Settings": the settings page; when it closes the sprite sheet tester re-reads its
    /// settings and the shell its theme.
    void openSettings();
    /// Title-bar "About".
    void showAboutDialog();
    /// The container the parameter panel is placed in (inside the right-hand scroll area).
    QWidget* parameterPanelHost() const { return m_parameterHost; }

    /// Opens the full-screen view of the shown sheet; nothing without an image.
    void showFullScreenSpriteSheet();

    /// Title-bar "Save" and "Reload", shown only while auto-save is off.
    QToolButton* saveButton() const { return m_saveButton; }
    QToolButton* reloadButton() const { return m_reloadButton; }
    QToolButton* batchButton() const { return m_batchButton; }
    /// "Frame Selection & Sequences" at the bottom of the screen.
    QPushButton* bottomButton() const { return m_bottomButton; }
    QToolButton* settingsButton() const { return m_settingsButton; }
    QToolButton* aboutButton() const { return m_aboutButton; }
    /// The open "Recover Auto-Save?" dialog, or null.
    RecoverAutoSaveDialog* recoverDialog() const { return m_recoverDialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Coming back to the window reads the presets again: another window may have saved some.
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildImageSelector();
    QWidget* buildImageInfo();
    QWidget* buildMainArea();
    QPushButton* buildBottomButton();
    void buildTitleActions();
    void buildShortcuts();
    void saveSettingsNow();
    /// The sprite sheet tester's values and callbacks as the frame sequence screen takes them.
    FrameSequenceScreenInputs frameSequenceInputs();
    void offerAutoSave(const QString& title, const QString& text);
    void refresh();
    void refreshImageList();
    void refreshSplit();
    void refreshMinimumWidth();

    Services m_services;
    std::function<void()> m_onThemeChanged;
    SpriteSheetTesterScreenState* m_state = nullptr;
    RecentSheets* m_recentSheets = nullptr;
    ScreenStack* m_screenStack = nullptr;

    TitleBar* m_titleBar = nullptr;
    QToolButton* m_saveButton = nullptr;
    QToolButton* m_reloadButton = nullptr;
    QToolButton* m_batchButton = nullptr;
    QToolButton* m_settingsButton = nullptr;
    QToolButton* m_aboutButton = nullptr;
    RecoverAutoSaveDialog* m_recoverDialog = nullptr;
    FocusWheelComboBox* m_imageList = nullptr;
    QPushButton* m_pickFile = nullptr;
    QFrame* m_externalFileBox = nullptr;
    QLabel* m_externalFileText = nullptr;
    QFrame* m_imageInfo = nullptr;
    QLabel* m_imageInfoText = nullptr;
    QHBoxLayout* m_mainRow = nullptr;
    QWidget* m_mainArea = nullptr;
    SheetPanel* m_sheetPanel = nullptr;
    QScrollArea* m_parameterScroll = nullptr;
    ParameterPanel* m_parameterPanel = nullptr;
    QWidget* m_parameterHost = nullptr;
    QPushButton* m_bottomButton = nullptr;
    std::vector<ImageSource> m_listedSources;
};

} // namespace tavrel
