// The core of the sprite sheet tester state: construction, start-up, the settings and the helpers
// every job uses. Each job has its own file, sprite_sheet_tester_<job>.cpp (the header lists them).
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "base/log.h"
#include "platform/clock.h"
#include "platform/message_sink.h"
#include "platform/sprite_sheet_tester_preferences.h"

namespace tavrel {

SpriteSheetTesterScreenState::SpriteSheetTesterScreenState(Services services, QObject* parent)
    : QObject(parent), m_services(services),
      m_frames(std::make_shared<const std::vector<FrameRect>>()) {
    m_exports = new SpriteSheetTesterExports(services, *this, this);
    startUp();
}

SpriteSheetTesterScreenState::~SpriteSheetTesterScreenState() {
    if (m_autoSaveTimer != nullptr) {
        m_autoSaveTimer->stop();
    }
}

void SpriteSheetTesterScreenState::startUp() {
    // 1. The stored settings, grid counts included, so the first history entry below is
    //    what the screen shows.
    loadPreferences();
    // 2. The asset scan; its image load finishes later, on its own.
    loadAssetSprites();
    // 3. The presets.
    loadPresets();
    // 4. The auto-save offer, once the event loop runs: whoever answers it (the screen) is
    //    connected by then.
    QTimer::singleShot(0, this, &SpriteSheetTesterScreenState::loadAutoSave);
    // 5. The timer follows the setting just read: a stored false keeps it off.
    if (m_autoSaveEnabled) {
        startAutoSave();
    }
    // 6. The first history entry. The image load above has not completed yet, so nothing it
    //    changes is part of it.
    saveCurrentState();
}

TimePoint SpriteSheetTesterScreenState::now() const {
    return m_services.clock != nullptr ? m_services.clock->now() : currentTime();
}

void SpriteSheetTesterScreenState::showMessage(const QString& text, int durationMs) {
    if (m_services.messages == nullptr) {
        qCWarning(lcTavrel).noquote() << text;
        return;
    }
    Message m;
    m.text = text;
    m.durationMs = durationMs;
    m_services.messages->show(m);
}

// --- settings ---

SpriteSheetTesterSettings SpriteSheetTesterScreenState::settings() const {
    SpriteSheetTesterSettings s;
    s.saveAsGif = m_saveAsGif;
    s.saveAsCode = m_saveAsCode;
    s.saveAsPicture = m_saveAsPicture;
    s.columns = m_grid.columns;
    s.rows = m_grid.rows;
    s.themeMode = m_themeMode;
    s.primaryColor = m_primaryColor.rgba();
    s.exportLanguage = m_exportLanguage;
    s.gifExportFormat = m_gifExportFormat;
    s.gifLooped = m_gifLooped;
    s.gifCorrectPixelScaling = m_gifCorrectPixelScaling;
    s.gifNoBlur = m_gifNoBlur;
    s.gifTransparentBackground = m_gifTransparentBackground;
    s.gifScalePercent = m_gifScalePercent;
    s.useFrameTimings = m_useFrameTimings;
    s.autoDetectEnabled = m_autoDetectEnabled;
    s.autoSaveEnabled = m_autoSaveEnabled;
    return s;
}

void SpriteSheetTesterScreenState::applySettings(const SpriteSheetTesterSettings& s) {
    m_saveAsGif = s.saveAsGif;
    m_saveAsCode = s.saveAsCode;
    m_saveAsPicture = s.saveAsPicture;
    const bool countsChanged = m_grid.columns != s.columns || m_grid.rows != s.rows;
    m_grid.columns = s.columns;
    m_grid.rows = s.rows;
    m_themeMode = s.themeMode;
    m_primaryColor = QColor::fromRgba(s.primaryColor);
    m_exportLanguage = s.exportLanguage;
    m_gifExportFormat = s.gifExportFormat;
    m_gifLooped = s.gifLooped;
    m_gifCorrectPixelScaling = s.gifCorrectPixelScaling;
    m_gifNoBlur = s.gifNoBlur;
    m_gifTransparentBackground = s.gifTransparentBackground;
    m_gifScalePercent = s.gifScalePercent;
    m_useFrameTimings = s.useFrameTimings;
    m_autoDetectEnabled = s.autoDetectEnabled;
    m_autoSaveEnabled = s.autoSaveEnabled;
    // The counts are stored on every change, so they differ only when the store was changed
    // from outside; the cells then follow them.
    if (countsChanged && !m_image.isNull()) {
        recalculateInPlace();
    }
}

void SpriteSheetTesterScreenState::loadPreferences() {
    if (m_services.preferences == nullptr) {
        return;
    }
    applySettings(loadSpriteSheetTesterSettings(*m_services.preferences));
    emit changed();
}

void SpriteSheetTesterScreenState::savePreferences() {
    if (m_services.preferences == nullptr) {
        return;
    }
    const Status written = saveSpriteSheetTesterSettings(*m_services.preferences, settings());
    if (!written) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to save preferences: ") + written.error();
    }
}

} // namespace tavrel
