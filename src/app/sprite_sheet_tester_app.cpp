#include "app/sprite_sheet_tester_app.h"

#include "app/sprite_sheet_tester_app_state.h"
#include "app/start_file_opener.h"
#include "ui/common/export_progress_bar.h"
#include "ui/common/message_bar.h"
#include "ui/common/theme.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrel {

namespace {
/// The desktop's own palette, taken before the program first replaces it with a theme.
QPalette desktopPalette() {
    static const QPalette palette = QApplication::palette();
    return palette;
}
} // namespace

SpriteSheetTesterApp::SpriteSheetTesterApp(Services services, QWidget* parent)
    : QWidget(parent), m_services(services), m_desktopPalette(desktopPalette()) {
    setWindowTitle(QStringLiteral("Tavrel"));
    resize(1280, 860);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_screens = new QStackedWidget(this);
    layout->addWidget(m_screens, 1);
    // Not in the layout: the bar floats over the bottom of the window, so a message never
    // pushes the screen up.
    m_messageBar = new MessageBar(this);
    if (m_services.messages == nullptr) {
        m_services.messages = m_messageBar;
    }

    // The stored theme is read as the state is made; without a preference store the light
    // theme with the blue swatch stays.
    m_state = new SpriteSheetTesterAppState(m_services.preferences, this);
    connect(m_state, &SpriteSheetTesterAppState::changed, this, &SpriteSheetTesterApp::applyTheme);
    applyTheme();

    m_tester = new SpriteSheetTesterScreen(
        m_services, [this]() { m_state->loadTheme(); }, m_screens);
    m_screens->addWidget(m_tester);
    m_tester->setScreenStack(this);
    // The message after a load must not hide the button the user presses next.
    m_messageBar->keepClearOf(m_tester->bottomButton());
    buildExportProgress();
}

void SpriteSheetTesterApp::buildExportProgress() {
    m_exportProgress = new ExportProgressBar(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_exportProgress);
    SpriteSheetTesterExports& exports = m_tester->state().exports();
    connect(&exports, &SpriteSheetTesterExports::exportStarted, m_exportProgress,
            &ExportProgressBar::begin);
    connect(&exports, &SpriteSheetTesterExports::progressChanged, m_exportProgress,
            [this, &exports](std::int64_t done, std::int64_t total) {
                m_exportProgress->setProgress(done, total, exports.exportCancellable());
            });
    connect(&exports, &SpriteSheetTesterExports::exportFinished, m_exportProgress,
            [this, &exports]() {
                if (!exports.exportRunning()) {
                    m_exportProgress->end();
                }
            });
    connect(m_exportProgress, &ExportProgressBar::cancelRequested, &exports,
            &SpriteSheetTesterExports::cancelExport);
}

void SpriteSheetTesterApp::openAtStart(const QString& path) {
    new StartFileOpener(m_tester->state(), path, this);
}

void SpriteSheetTesterApp::applyTheme() {
    switch (m_state->themeMode()) {
    case AppThemeMode::Light:
        m_dark = false;
        break;
    case AppThemeMode::Dark:
        m_dark = true;
        break;
    case AppThemeMode::System:
        m_dark = isDarkPalette(m_desktopPalette);
        break;
    }
    const Swatch swatch = m_state->swatch();
    QApplication::setPalette(buildPalette(swatch, m_dark));
    setStyleSheet(buildStyleSheet(swatch, m_dark));
}

void SpriteSheetTesterApp::pushScreen(QWidget* screen) {
    m_screens->addWidget(screen);
    m_screens->setCurrentWidget(screen);
}

void SpriteSheetTesterApp::popScreen() {
    const int top = m_screens->count() - 1;
    if (top <= 0) {
        return;
    }
    QWidget* screen = m_screens->widget(top);
    m_screens->removeWidget(screen);
    screen->deleteLater();
    m_screens->setCurrentIndex(top - 1);
}

} // namespace tavrel
