#pragma once

#include "platform/services.h"
#include "ui/common/screen_stack.h"

#include <QPalette>
#include <QWidget>

class QStackedWidget;

namespace tavrel {

class ExportProgressBar;
class MessageBar;
class SpriteSheetTesterAppState;
class SpriteSheetTesterScreen;

/// The main window: the theme, a stack of screens with the sprite sheet tester at its root, and the
/// message bar at the bottom that every screen reports through.
class SpriteSheetTesterApp : public QWidget, public ScreenStack {
    Q_OBJECT
public:
    explicit SpriteSheetTesterApp(Services services, QWidget* parent = nullptr);

    SpriteSheetTesterAppState& state() const { return *m_state; }
    SpriteSheetTesterScreen& testerScreen() const { return *m_tester; }
    MessageBar& messageBar() const { return *m_messageBar; }
    /// The progress strip of running exports, above the message bar.
    ExportProgressBar& exportProgress() const { return *m_exportProgress; }
    QStackedWidget& screens() const { return *m_screens; }

    /// Shows a screen above the current one; closing it returns to the one below.
    void pushScreen(QWidget* screen) override;
    /// Removes the top screen (never the sprite sheet tester) and deletes it later.
    void popScreen() override;

    /// Opens the file named on the command line as if picked with "Pick File", once the
    /// sprite sheet tester has read its settings, its recovery offer has been answered and the
    /// first bundled sheet has loaded.
    void openAtStart(const QString& path);

    /// Whether the dark theme is the one shown.
    bool darkThemeShown() const { return m_dark; }

private:
    void applyTheme();
    void buildExportProgress();

    Services m_services;
    SpriteSheetTesterAppState* m_state = nullptr;
    QStackedWidget* m_screens = nullptr;
    MessageBar* m_messageBar = nullptr;
    ExportProgressBar* m_exportProgress = nullptr;
    SpriteSheetTesterScreen* m_tester = nullptr;
    QPalette m_desktopPalette;
    bool m_dark = false;
};

} // namespace tavrel
