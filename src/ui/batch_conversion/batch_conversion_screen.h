#pragma once

#include "platform/services.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace tavrel {

class BatchConversionScreenState;
class BatchResizeOptionsCard;
class ProgressSpinner;
class ScreenStack;
class ThumbnailStrip;
class TitleBar;

/// The batch converter: pick up to 20 pictures, choose a scale or dimensions, and convert
/// them into one ZIP file. A view over BatchConversionScreenState, refreshed from it on every
/// change. Closing it during a run cancels the run, which then writes nothing.
class BatchConversionScreen : public QWidget {
    Q_OBJECT
public:
    /// appBarColor is the title bar's background; onOpenSettings and onShowAbout run the
    /// title-bar "Settings" and "About"; the back arrow pops the screen off `stack`.
    BatchConversionScreen(Services services, QColor appBarColor,
                          std::function<void()> onOpenSettings, std::function<void()> onShowAbout,
                          ScreenStack* stack, QWidget* parent = nullptr);

    BatchConversionScreenState& state() const { return *m_state; }

    TitleBar* titleBar() const { return m_titleBar; }
    QToolButton* backButton() const { return m_backButton; }
    QToolButton* settingsButton() const { return m_settingsButton; }
    QToolButton* aboutButton() const { return m_aboutButton; }
    QLabel* countLabel() const { return m_countLabel; }
    QPushButton* selectButton() const { return m_selectButton; }
    QPushButton* clearButton() const { return m_clearButton; }
    ThumbnailStrip* thumbnailStrip() const { return m_strip; }
    BatchResizeOptionsCard* resizeOptions() const { return m_options; }
    QPushButton* convertButton() const { return m_convertButton; }
    QLabel* convertLabel() const { return m_convertLabel; }
    ProgressSpinner* spinner() const { return m_spinner; }
    QFrame* statusCard() const { return m_statusCard; }
    QLabel* statusText() const { return m_statusText; }
    /// Its "icon" property names the icon shown.
    QLabel* statusIcon() const { return m_statusIcon; }

private:
    void buildTitleBar(QColor appBarColor, ScreenStack* stack);
    QWidget* buildIntroCard();
    QWidget* buildSelectionCard();
    QPushButton* buildConvertButton();
    QFrame* buildStatusCard();
    void refresh();
    void showThumbnail(const QString& path);

    Services m_services;
    std::function<void()> m_onOpenSettings;
    std::function<void()> m_onShowAbout;
    BatchConversionScreenState* m_state = nullptr;

    TitleBar* m_titleBar = nullptr;
    QToolButton* m_backButton = nullptr;
    QToolButton* m_settingsButton = nullptr;
    QToolButton* m_aboutButton = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_selectButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    ThumbnailStrip* m_strip = nullptr;
    BatchResizeOptionsCard* m_options = nullptr;
    QPushButton* m_convertButton = nullptr;
    QLabel* m_convertIcon = nullptr;
    QLabel* m_convertLabel = nullptr;
    ProgressSpinner* m_spinner = nullptr;
    QFrame* m_statusCard = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_statusText = nullptr;
};

} // namespace tavrel
